"""Every operation from Python against varnel-cli: the same bytes for the same input
and options, the same kept numbers and meta, and the CLI's refusals."""
import filecmp
import inspect

import numpy as np
import pytest

import varnel
from conftest import EXAMPLES, cli, cli_options

# (command, input, options): every command of the table at least once, with its
# options, on mono and stereo, 16 and 8 bits.
CASES = [
    ("normalize", "demo", {}),
    ("normalize", "mono8", {}),
    ("adjust-zero", "stereo", {}),
    ("derivative", "mono8", {}),
    ("derivative", "demo", {}),
    ("smooth-level", "demo", {}),
    ("smooth-level", "stereo", {"level": 0.3, "derivative": True}),
    ("smooth-level", "mono8", {"level": 0.75, "seed": 7}),
    ("smooth-fft", "demo", {"level": 0.7}),
    ("smooth-fft", "mono8", {"derivative": True, "threads": 1}),
    ("fft", "demo", {}),
    ("fft", "stereo", {}),
    ("resample2n", "demo", {}),
    ("resample2n", "mono8", {}),
    ("correlation", "stereo", {}),
    ("histogram", "demo", {}),
    ("histogram", "stereo", {"differences": True}),
    ("histogram-log", "mono8", {}),
    ("maxima-tree", "demo", {}),
    ("maxima-tree", "stereo", {"levels": 48, "log_scale": True, "threads": 2}),
    ("maxima-skeleton", "demo", {"first": 1000, "length": 2000, "interval": 2, "levels": 32}),
    ("tree-histogram", "demo", {"levels": 64}),
    ("tree-histogram", "stereo", {"length": 1024, "interval": 3, "levels": 40}),
    ("tree-histogram", "demo", {"interval": None, "log_scale": True}),
    ("full-histogram", "demo", {"levels": 64}),
    ("full-tree", "demo", {"levels": 64}),
    ("full-tree", "stereo", {"complete": True, "length": 512}),
    ("extract-level", "tree", {"level": 5}),
    ("extract-level", "skeleton", {"level": 3, "linear": True}),
]


def case_id(case):
    command, source, options = case
    return "-".join([command, source] + ["%s=%s" % item for item in options.items()])


def test_the_cases_cover_every_command():
    documents = {operation["name"] for operation in varnel._OPERATIONS if operation["result"] != "numbers"}
    assert {case[0] for case in CASES} == documents


@pytest.mark.parametrize("case", CASES, ids=case_id)
def test_saved_result_is_what_the_cli_writes(case, signals, tmp_path):
    command, source, options = case
    result = varnel.run(command, varnel.open(signals[source]), **options)
    result.save(tmp_path / "python.wav")
    done = cli(command, *cli_options(options), signals[source], "-o", tmp_path / "cli.wav")
    assert filecmp.cmp(tmp_path / "python.wav", tmp_path / "cli.wav", shallow=False)
    # What the operation showed is what varnel-cli printed.
    for text in result.messages:
        assert text in done.stdout + done.stderr


# The operations that keep their numbers: table() holds exactly the NPY export's
# columns and values, and export() writes the bytes of --export in every format.
NUMBERS = [case for case in CASES
           if case[0] in ("fft", "correlation", "histogram", "histogram-log", "tree-histogram", "full-histogram")]


@pytest.mark.parametrize("case", NUMBERS, ids=case_id)
def test_kept_numbers_are_the_cli_export(case, signals, tmp_path):
    command, source, options = case
    result = varnel.run(command, varnel.open(signals[source]), **options)
    exports = [tmp_path / ("cli" + extension) for extension in (".npy", ".json", ".csv")]
    for path in exports:
        cli(command, *cli_options(options), "--export", path, signals[source], "-o", tmp_path / "cli.wav")
    expected = np.load(exports[0])
    table = result.table()
    assert table.dtype == expected.dtype
    assert np.array_equal(table, expected)
    for path in exports:
        mine = tmp_path / ("python" + path.suffix)
        result.export(mine)
        assert filecmp.cmp(mine, path, shallow=False), path.suffix
    assert result.meta()["operation"] and result.meta()["command"] == command


def test_tree_tables_are_the_cli_export(signals, tmp_path):
    tree = varnel.open(signals["tree"])
    cli("export", signals["tree"], "-o", tmp_path / "tree.npy")
    assert np.array_equal(tree.table(), np.load(tmp_path / "tree.npy"))
    # A tree made in Python knows where its stretch lay: its times are those of
    # export --first F --interval I.
    made = varnel.maxima_skeleton(varnel.open(signals["demo"]), first=1000, length=2000, interval=2, levels=32)
    made.save(tmp_path / "skeleton.wav")
    cli("export", "--first", 1000, "--interval", 2, tmp_path / "skeleton.wav", "-o", tmp_path / "skeleton.json")
    made.export(tmp_path / "python.json")
    assert (tmp_path / "python.json").read_text().replace(str(signals["demo"]), "SOURCE") == \
        (tmp_path / "skeleton.json").read_text().replace(str(tmp_path / "skeleton.wav"), "SOURCE")
    assert made.table().dtype.names == np.load(tmp_path / "tree.npy").dtype.names


def test_functions_have_the_cli_parameters_and_defaults():
    signature = inspect.signature(varnel.smooth_level)
    assert list(signature.parameters) == ["doc", "level", "derivative", "seed", "threads"]
    assert signature.parameters["level"].default == 0.5
    assert signature.parameters["derivative"].default is False
    tree = inspect.signature(varnel.maxima_tree).parameters
    assert [tree[name].default for name in ("first", "length", "interval", "levels", "log_scale")] == \
        [0, 4096, None, 192, False]
    assert inspect.signature(varnel.extract_level).parameters["level"].default is inspect.Parameter.empty
    assert "Gaussian smoothing" in varnel.smooth_level.__doc__


@pytest.mark.parametrize("command, options, cli_args", [
    ("smooth-level", {"level": 1.5}, ["--level", "1.5"]),
    ("smooth-fft", {"level": -0.1}, ["--level=-0.1"]),
    ("maxima-tree", {"levels": 40000}, ["--levels", "40000"]),
    ("maxima-tree", {"length": -1}, ["--length=-1"]),
    ("full-tree", {"interval": 2.5}, None),
    ("extract-level", {"level": -1}, ["--level=-1"]),
])
def test_values_out_of_range_are_refused_in_the_cli_words(command, options, cli_args, signals, tmp_path):
    source = signals["tree" if command == "extract-level" else "demo"]
    with pytest.raises(ValueError) as refused:
        varnel.run(command, varnel.open(source), **options)
    if cli_args is not None:
        done = cli(command, *cli_args, source, "-o", tmp_path / "out.wav", check=False)
        assert done.returncode == 2
        assert str(refused.value) in done.stderr.splitlines()[0]


def test_wrong_types_and_unknown_options_are_type_errors(signals):
    demo = varnel.open(signals["demo"])
    with pytest.raises(TypeError):
        varnel.smooth_level(demo, level="high")
    with pytest.raises(TypeError):
        varnel.maxima_tree(demo, depth=3)
    with pytest.raises(TypeError, match="level"):
        varnel.extract_level(varnel.open(signals["tree"]))
    with pytest.raises(ValueError):
        varnel.run("no-such-command", demo)
    with pytest.raises(ValueError, match="--seed"):
        varnel.fft(demo, seed=-1)
    with pytest.raises(ValueError, match="--threads"):
        varnel.fft(demo, threads=0)


def test_refusals_raise_error_and_leave_the_input_as_it_was(signals, tmp_path):
    demo = varnel.open(signals["demo"])
    address = demo._payload_address()
    done = cli("maxima-tree", "--first", 26000, signals["demo"], "-o", tmp_path / "out.wav", check=False)
    with pytest.raises(varnel.Error) as refused:
        varnel.maxima_tree(demo, first=26000)
    assert done.returncode == 1 and str(refused.value) in done.stderr
    with pytest.raises(varnel.Error) as refused:
        varnel.correlation(demo)
    done = cli("correlation", signals["demo"], "-o", tmp_path / "out.wav", check=False)
    assert done.returncode == 1 and str(refused.value) in done.stderr
    tree = varnel.open(signals["tree"])
    with pytest.raises(varnel.Error, match="Level 100 is outside the levels 0 to 39"):
        varnel.extract_level(tree, 100)
    demo.save(tmp_path / "after.wav")
    assert filecmp.cmp(tmp_path / "after.wav", signals["demo"], shallow=False)
    assert demo._payload_address() == address
    # The edits work on a copy: the input keeps its samples.
    before = demo.samples.copy()
    edited = varnel.derivative(demo)
    assert np.array_equal(demo.samples, before) and not np.array_equal(edited.samples, before)


def test_results_say_how_they_were_made(signals):
    demo = varnel.open(signals["demo"])
    tree = varnel.maxima_tree(demo, levels=16)
    assert tree.kind == "maxima tree" and tree.command == "maxima-tree"
    assert tree.source == str(signals["demo"])
    assert varnel.full_tree(demo, levels=16).kind == "full tree"
    assert varnel.smooth_level(demo).kind == "signal"
    assert tree.info()["head"]["levels"] == 16


def test_the_python_guide_names_every_function():
    guide = (EXAMPLES.parent / "docs" / "python.md").read_text()
    for command in varnel.commands():
        assert command.replace("-", "_") in guide, command
