"""varnel.dask.run_files: a command over files, on Dask's local scheduler and on a
LocalCluster of two worker processes (loopback only), against varnel-cli's batch mode
over the same files."""
import filecmp
import os

import numpy as np
import pytest

import varnel
import varnel.dask
from conftest import cli, tone

OPTIONS = {"levels": 24, "length": 1024}


@pytest.fixture(scope="module")
def corpus(tmp_path_factory):
    """20 short recordings, one of them damaged (a header and nothing after it)."""
    folder = tmp_path_factory.mktemp("corpus")
    paths = []
    for i in range(20):
        path = folder / ("take%02d.wav" % i)
        varnel.from_array(tone(1500 + 50 * i, 8000, 1 + i % 2, i), 8000).save(path)
        paths.append(path)
    damaged = paths[7]
    damaged.write_bytes(damaged.read_bytes()[:40])
    return paths


def cli_batch(paths, out_dir):
    done = cli("maxima-tree", "--levels", OPTIONS["levels"], "--length", OPTIONS["length"], "--jobs", 2,
               "-O", out_dir, *paths, check=False)
    assert done.returncode == 1
    return done


def check_against_cli(table, paths, out_dir, cli_dir, done):
    assert [row.input for row in table] == [os.fspath(path) for path in paths]
    failed = [row for row in table if row.error is not None]
    assert [row.input for row in failed] == [os.fspath(paths[7])]
    assert failed[0].output is None
    assert failed[0].error.splitlines()[0] in done.stderr
    for row in table:
        name = os.path.basename(row.input)[:-4] + ".maxima-tree.wav"
        if row.error is None:
            assert row.output == os.path.join(os.fspath(out_dir), name)
            assert filecmp.cmp(row.output, cli_dir / name, shallow=False)
        else:
            assert not (out_dir / name).exists() and not (cli_dir / name).exists()


def test_local_cluster_writes_what_the_cli_batch_writes(corpus, tmp_path):
    distributed = pytest.importorskip("distributed")
    done = cli_batch(corpus, tmp_path / "cli")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                                  dashboard_address=None, silence_logs=40) as cluster, \
            distributed.Client(cluster, timeout="60s") as client:
        table = varnel.dask.run_files("maxima-tree", corpus, tmp_path / "dask", client=client, **OPTIONS)
        # Documents travel to the workers and back.
        document = varnel.open(corpus[0])
        tree = client.submit(varnel.maxima_tree, document, **OPTIONS).result(timeout=60)
    check_against_cli(table, corpus, tmp_path / "dask", tmp_path / "cli", done)
    tree.save(tmp_path / "submitted.wav")
    assert filecmp.cmp(tmp_path / "submitted.wav", tmp_path / "cli" / "take00.maxima-tree.wav", shallow=False)


def test_local_scheduler_writes_what_the_cli_batch_writes(corpus, tmp_path):
    done = cli_batch(corpus, tmp_path / "cli")
    table = varnel.dask.run_files("maxima_tree", corpus, tmp_path / "local", threads=1, **OPTIONS)
    check_against_cli(table, corpus, tmp_path / "local", tmp_path / "cli", done)


def test_batches_the_cli_refuses_are_refused_before_any_task(corpus, tmp_path):
    with pytest.raises(ValueError, match="--levels"):
        varnel.dask.run_files("maxima-tree", corpus, tmp_path / "out", levels=40000)
    with pytest.raises(TypeError):
        varnel.dask.run_files("maxima-tree", corpus, tmp_path / "out", depth=2)
    with pytest.raises(ValueError, match="--threads"):
        varnel.dask.run_files("maxima-tree", corpus, tmp_path / "out", threads=0)
    with pytest.raises(ValueError, match="would both write"):
        varnel.dask.run_files("fft", [corpus[0], corpus[0]], tmp_path / "out")
    with pytest.raises(ValueError, match="unknown command"):
        varnel.dask.run_files("no-such-command", corpus, tmp_path / "out")
    assert not (tmp_path / "out").exists()
    assert np.all([path.exists() for path in corpus])
