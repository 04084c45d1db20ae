"""Calls from several Python threads: operations run without the GIL, side by side,
with the bytes of a run on its own; Ctrl+C cancels a long operation between two of
its progress steps and leaves everything as it was."""
import filecmp
import os
import signal
import threading
import time

import pytest

import varnel

# About half a second on one thread: long enough to see other threads run meanwhile.
LONG = {"levels": 1000, "length": 16384, "interval": 1, "threads": 1}


def test_other_threads_run_while_an_operation_runs(signals):
    demo = varnel.open(signals["demo"])
    worker = threading.Thread(target=varnel.maxima_tree, args=(demo,), kwargs=LONG)
    ticks = 0
    worker.start()
    while worker.is_alive():
        ticks += 1
        time.sleep(0.001)
    worker.join()
    # Holding the GIL for the whole call would have let this thread tick once or twice.
    assert ticks > 20


def test_threads_side_by_side_give_the_bytes_of_a_single_run(signals, tmp_path):
    documents = [varnel.open(signals["demo"]), varnel.open(signals["stereo"])]
    options = {"levels": 96, "threads": 2}
    expected = []
    for i, document in enumerate(documents):
        varnel.maxima_tree(document, **options).save(tmp_path / ("alone%d.wav" % i))
        expected.append(tmp_path / ("alone%d.wav" % i))
    failures = []

    def work(k):
        try:
            # Two threads on each document, two documents at once.
            varnel.maxima_tree(documents[k % 2], **options).save(tmp_path / ("together%d.wav" % k))
        except Exception as error:  # reported below, on the test's thread
            failures.append(error)

    threads = [threading.Thread(target=work, args=(k,)) for k in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert not failures
    for k in range(4):
        assert filecmp.cmp(tmp_path / ("together%d.wav" % k), expected[k % 2], shallow=False)


def test_ctrl_c_cancels_a_long_operation(signals, tmp_path):
    demo = varnel.open(signals["demo"])
    everything = {"levels": 2000, "length": 26768, "interval": 1, "threads": 1}
    started = time.monotonic()
    varnel.maxima_tree(demo, levels=400, length=26768, interval=1, threads=1)
    fifth = time.monotonic() - started
    timer = threading.Timer(0.1, os.kill, (os.getpid(), signal.SIGINT))
    started = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        varnel.maxima_tree(demo, **everything)
    cancelled = time.monotonic() - started
    timer.join()
    # Cancelled long before the whole run (about five times `fifth`) could have ended.
    assert cancelled < 0.1 + 2 * fifth
    # Nothing is left behind: the document is as it was and the next call runs.
    demo.save(tmp_path / "after.wav")
    assert filecmp.cmp(tmp_path / "after.wav", signals["demo"], shallow=False)
    assert varnel.maxima_tree(demo, levels=16).kind == "maxima tree"
