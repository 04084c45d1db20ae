"""Documents: reading them as varnel-cli does, their samples without a copy, arrays
made into documents with one copy, info(), save() and the failures."""
import filecmp
import gc
import json
import pickle
import tracemalloc
import wave

import numpy as np
import pytest

import varnel
from conftest import cli, tone


def write_wave(path, frames, rate, width):
    """A PCM WAV file of `frames` (shape (n, channels), little-endian integers of
    `width` bytes) through Python's own wave module."""
    with wave.open(str(path), "wb") as out:
        out.setnchannels(frames.shape[1])
        out.setsampwidth(width)
        out.setframerate(rate)
        if width == 3:
            data = frames.astype("<i4").view(np.uint8).reshape(-1, 4)[:, :3].tobytes()
        else:
            data = frames.astype({1: np.uint8, 2: "<i2"}[width]).tobytes()
        out.writeframes(data)


@pytest.mark.parametrize("name", ["demo", "stereo", "mono8", "tree", "skeleton"])
def test_open_info_and_save_are_the_cli_ones(name, signals, tmp_path):
    document = varnel.open(signals[name])
    assert document.info() == json.loads(cli("info", "--json", signals[name]).stdout)
    document.save(tmp_path / "python.wav")
    cli("save", signals[name], "-o", tmp_path / "cli.wav")
    assert filecmp.cmp(tmp_path / "python.wav", tmp_path / "cli.wav", shallow=False)
    assert document.kind == {"tree": "maxima tree", "skeleton": "maxima skeleton"}.get(name, "signal")


def test_samples_are_a_read_only_view_of_the_document(signals):
    document = varnel.open(signals["stereo"])
    samples = document.samples
    assert samples.shape == (2, 6000) and samples.dtype == np.int16
    assert samples.__array_interface__["data"][0] == document._payload_address()
    assert np.shares_memory(samples, document.samples)
    with pytest.raises(ValueError):
        samples[0, 0] = 1
    with wave.open(str(signals["stereo"])) as read:
        frames = np.frombuffer(read.readframes(read.getnframes()), "<i2").reshape(-1, 2)
    assert np.array_equal(samples, frames.T)
    # The view keeps the document alive.
    del document
    gc.collect()
    assert np.array_equal(samples, frames.T)
    assert varnel.open(signals["mono8"]).samples.dtype == np.uint8
    with pytest.raises(ValueError, match="holds no samples"):
        varnel.open(signals["tree"]).samples


def test_from_array_copies_once_into_the_document():
    samples = np.arange(4_000_000, dtype=np.int64).astype(np.int16)
    varnel._varnel._reset_peak()
    held, _ = varnel._varnel._blocks_held()
    tracemalloc.start()
    document = varnel.from_array(samples, 44100)
    traced = tracemalloc.get_traced_memory()[1]
    tracemalloc.stop()
    _, peak = varnel._varnel._blocks_held()
    # One block of header and samples, and no copy made by numpy on the way.
    assert peak - held <= samples.nbytes + 64 + 4096
    assert traced < samples.nbytes // 10
    assert np.array_equal(document.samples[0], samples)
    assert (document.rate, document.channels, document.bits) == (44100, 1, 16)


@pytest.mark.parametrize("layout", ["mono", "planar", "interleaved", "eight"])
def test_from_array_saves_what_the_cli_imports(layout, tmp_path):
    rng = np.random.default_rng(5)
    if layout == "eight":
        frames = rng.integers(0, 256, (3000, 1)).astype(np.uint8)
        document = varnel.from_array(frames[:, 0], 22050, bits=8)
        width = 1
    else:
        frames = rng.integers(-32768, 32768, (3000, 1 if layout == "mono" else 2)).astype(np.int16)
        given = {"mono": frames[:, 0], "planar": np.ascontiguousarray(frames.T), "interleaved": frames.T}[layout]
        document = varnel.from_array(given, 22050)
        width = 2
    write_wave(tmp_path / "source.wav", frames, 22050, width)
    cli("import", "--bits", 8 * width, tmp_path / "source.wav", "-o", tmp_path / "cli.wav")
    document.save(tmp_path / "python.wav")
    assert filecmp.cmp(tmp_path / "python.wav", tmp_path / "cli.wav", shallow=False)


@pytest.mark.parametrize("samples, options, words", [
    (np.zeros(10), {}, "float64"),
    (np.zeros(10, np.int32), {}, "int32"),
    (np.zeros(10, ">i2"), {}, ">i2"),
    (np.zeros((3, 10), np.int16), {}, "(3, 10)"),
    (np.zeros((1, 2, 10), np.int16), {}, "(1, 2, 10)"),
    (np.zeros(0, np.int16), {}, "(0,)"),
    (np.zeros(10, np.uint8), {}, "bits=16"),
    (np.zeros(10, np.int16), {"bits": 8}, "bits=8"),
    (np.zeros(10, np.int16), {"rate": 0}, "rate"),
])
def test_from_array_refuses_other_dtypes_and_shapes(samples, options, words):
    rate = options.pop("rate", 8000)
    with pytest.raises(ValueError) as refused:
        varnel.from_array(samples, rate, **options)
    assert words in str(refused.value)


def test_import_file_is_the_cli_import(tmp_path):
    rng = np.random.default_rng(11)
    frames = rng.integers(-2**23, 2**23, (2000, 3))
    write_wave(tmp_path / "wide.wav", frames, 16000, 3)
    for options, args in [({"channel": 2}, ["--channel", "2"]), ({"mix": True, "seed": 9}, ["--mix", "--seed", "9"]),
                          ({"channel": 3, "bits": 8}, ["--channel", "3", "--bits", "8"])]:
        varnel.import_file(tmp_path / "wide.wav", **options).save(tmp_path / "python.wav")
        cli("import", *args, tmp_path / "wide.wav", "-o", tmp_path / "cli.wav")
        assert filecmp.cmp(tmp_path / "python.wav", tmp_path / "cli.wav", shallow=False), options
    done = cli("import", tmp_path / "wide.wav", "-o", tmp_path / "cli.wav", check=False)
    with pytest.raises(ValueError) as refused:
        varnel.import_file(tmp_path / "wide.wav")
    assert done.returncode == 2 and str(refused.value) in done.stderr
    with pytest.raises(ValueError, match="exclude each other"):
        varnel.import_file(tmp_path / "wide.wav", channel=1, mix=True)
    with pytest.raises(varnel.Error, match="no channel 4"):
        varnel.import_file(tmp_path / "wide.wav", channel=4)


def test_failures_raise_error_with_the_cli_message(signals, tmp_path):
    damaged = tmp_path / "damaged.wav"
    damaged.write_bytes(signals["demo"].read_bytes()[:30])
    for path in (damaged, tmp_path / "missing.wav"):
        done = cli("info", path, check=False)
        with pytest.raises(varnel.Error) as failed:
            varnel.open(path)
        assert done.returncode == 1
        assert done.stderr.splitlines()[0] == str(failed.value)
        assert failed.value.detail == "\n".join(done.stderr.splitlines()[1:])
    # A file that cannot be written is a failure too.
    document = varnel.open(signals["demo"])
    with pytest.raises(varnel.Error):
        document.save(tmp_path / "no" / "such" / "folder.wav")
    assert issubclass(varnel.Error, Exception)


def eeg_recording(path, channels, frames):
    """An EEG recording: a 122-byte head (three 40-byte texts, the channel count and
    the rate), 4 bytes per channel name, then frames of channels + 2 int16 words."""
    head = bytearray(122)
    for at, text in ((0, b"Jane Doe"), (40, b"1970-01-01"), (80, b"resting")):
        head[at:at + len(text)] = text
    head[120], head[121] = channels, 128
    names = b"".join(name.ljust(4, b"\0") for name in (b"Fp1", b"O2", b"Cz")[:channels])
    path.write_bytes(bytes(head) + names + frames.astype("<i2").tobytes())


def test_load_eeg_and_add_channel_are_the_cli_ones(signals, tmp_path):
    frames = np.random.default_rng(2).integers(-2000, 2000, (900, 5))
    eeg_recording(tmp_path / "night.eeg", 3, frames)
    loaded = varnel.load_eeg(tmp_path / "night.eeg", channel=2)
    loaded.save(tmp_path / "python.wav")
    done = cli("load-eeg", "--channel", 2, tmp_path / "night.eeg", "-o", tmp_path / "cli.wav")
    assert filecmp.cmp(tmp_path / "python.wav", tmp_path / "cli.wav", shallow=False)
    assert "".join(loaded.messages) in done.stdout
    with pytest.raises(ValueError, match="--channel takes an integer from 1 to 22"):
        varnel.load_eeg(tmp_path / "night.eeg", channel=23)

    active = varnel.open(signals["demo"])
    left = tmp_path / "left.wav"
    varnel.from_array(tone(40000, 11025, 1, 4), 11025).save(left)
    for crop_end, args in ((False, []), (True, ["--crop-end"])):
        varnel.add_channel(left, to=active, crop_end=crop_end).save(tmp_path / "python.wav")
        cli("add-channel", *args, "--to", signals["demo"], left, "-o", tmp_path / "cli.wav")
        assert filecmp.cmp(tmp_path / "python.wav", tmp_path / "cli.wav", shallow=False), crop_end
    with pytest.raises(varnel.Error, match="Only for 1 channel!"):
        varnel.add_channel(signals["demo"], to=varnel.open(signals["stereo"]))


@pytest.mark.parametrize("name, options", [
    ("demo", {}),
    ("stereo", {"width": 300, "height": 200, "from_": 100, "to": 900, "axes": True}),
    ("tree", {"envelope": True, "axes": True, "title": "a tree"}),
])
@pytest.mark.parametrize("extension", [".png", ".svg"])
def test_render_is_the_cli_picture(name, options, extension, signals, tmp_path):
    varnel.open(signals[name]).render(tmp_path / ("python" + extension), **options)
    args = []
    for keyword, value in options.items():
        flag = "--" + keyword.rstrip("_")
        args += [flag] if value is True else [flag, value]
    cli("render", *args, signals[name], "-o", tmp_path / ("cli" + extension))
    assert filecmp.cmp(tmp_path / ("python" + extension), tmp_path / ("cli" + extension), shallow=False)


def test_documents_pickle_with_their_numbers(signals, tmp_path):
    demo = varnel.open(signals["demo"])
    made = [demo, varnel.maxima_skeleton(demo, first=1000, length=2000, interval=2, levels=32),
            varnel.tree_histogram(demo, levels=40), varnel.from_array(np.arange(100, dtype=np.uint8), 8000, bits=8)]
    for document in made:
        copy = pickle.loads(pickle.dumps(document))
        assert (copy.kind, copy.source, copy.command, copy.messages) == \
            (document.kind, document.source, document.command, document.messages)
        document.save(tmp_path / "original.wav")
        copy.save(tmp_path / "copy.wav")
        assert filecmp.cmp(tmp_path / "original.wav", tmp_path / "copy.wav", shallow=False)
        assert np.array_equal(copy.table(), document.table())
        # (json.dumps: a figure may be NaN, which equals nothing)
        assert copy.meta() == document.meta() and json.dumps(copy.figures()) == json.dumps(document.figures())
