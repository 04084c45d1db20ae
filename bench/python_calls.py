"""What a call from Python costs, as ratios measured in one run:

1. Each operation on a 10-minute recording (the demo repeated, 11025 Hz, 16 bits):
   varnel.open + the operation + save, in a running interpreter, against the same
   command run by varnel-cli (its whole process: start, read, operation, write).
   And what one call costs on a document of 16 samples.
2. maxima_tree of 4 recordings from 4 Python threads at once, against the same 4
   calls one after the other (each call on one engine thread): about 4 when the
   calls release the GIL and 4 processors are free; and the same 4 calls in 4
   processes, which share nothing: the threads should match them.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_calls.py build/cli/varnel-cli

Times are the best of REPEATS runs (the machine may be shared).
"""
import concurrent.futures
import multiprocessing
import os
import pathlib
import subprocess
import sys
import tempfile
import threading
import time

import numpy as np

import varnel

REPEATS = 5
EXAMPLES = pathlib.Path(__file__).resolve().parents[1] / "examples"

# (command, options): the operations of the first figure, with enough work on the
# 10-minute recording to time.
OPERATIONS = [
    ("smooth-level", {"level": 0.5}),
    ("fft", {}),
    ("resample2n", {}),
    ("maxima-tree", {"length": 65536, "interval": 64, "levels": 192}),
    ("full-histogram", {"length": 8192, "interval": 512}),
    ("tree-histogram", {"length": 65536, "interval": 64}),
]


def best(run):
    times = []
    for _ in range(REPEATS):
        started = time.perf_counter()
        run()
        times.append(time.perf_counter() - started)
    return min(times)


def options_of(options):
    return ["--%s=%s" % (name.replace("_", "-"), value) for name, value in options.items()]


def ten_minutes(folder):
    demo = varnel.open(EXAMPLES / "demo.wav")
    path = folder / "ten-minutes.wav"
    varnel.from_array(np.resize(demo.samples[0], 600 * demo.rate), demo.rate).save(path)
    return path


# Both sides run each operation on the same two engine threads, so that a busy machine
# disturbs them alike.
THREADS = {"threads": 2}


def call_overhead(cli, folder, recording):
    print("10-minute recording, %s: Python (open + operation + save) against varnel-cli (whole process)" %
          varnel.open(recording))
    for command, options in OPERATIONS:
        options = dict(options, **THREADS)

        def from_cli():
            subprocess.run([cli, command, "--quiet", *options_of(options), recording, "-o", folder / "cli.wav"],
                           check=True)

        def from_python():
            varnel.run(command, varnel.open(recording), **options).save(folder / "python.wav")

        cli_time, python_time = best(from_cli), best(from_python)
        same = (folder / "cli.wav").read_bytes() == (folder / "python.wav").read_bytes()
        print("  %-15s varnel-cli %7.3f s   Python %7.3f s   Python / varnel-cli %.3f   %s" %
              (command, cli_time, python_time, python_time / cli_time, "same bytes" if same else "BYTES DIFFER"))


def per_call():
    """What the package adds to one call whatever the work: a histogram of 16 samples."""
    tiny = varnel.from_array(np.arange(16, dtype=np.int16), 8000)
    calls = 2000
    started = time.perf_counter()
    for _ in range(calls):
        varnel.histogram(tiny)
    print("one call on a 16-sample document (binding, checks, GIL release, result document): %.1f us" %
          ((time.perf_counter() - started) / calls * 1e6))


TREE = {"length": 65536, "interval": 16, "levels": 200, "threads": 1}


def tree_of(path):
    """One job of the second figure: open a recording and make its maxima tree on one
    engine thread."""
    varnel.maxima_tree(varnel.open(path), **TREE)


def side_by_side(recording):
    paths = [recording] * 4

    def one_after_another():
        for path in paths:
            tree_of(path)

    def in_threads():
        threads = [threading.Thread(target=tree_of, args=(path,)) for path in paths]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()

    # Four processes, started beforehand: what the machine gives four jobs that share
    # nothing, the yardstick of the threads whatever else it runs meanwhile.
    with concurrent.futures.ProcessPoolExecutor(4, mp_context=multiprocessing.get_context("spawn")) as pool:
        list(pool.map(time.sleep, [0.2] * 4))

        def in_processes():
            list(pool.map(tree_of, paths))

        sequential, threaded, processes = best(one_after_another), best(in_threads), best(in_processes)
    print("maxima_tree of 4 recordings (one engine thread each): one after another %.3f s, 4 Python threads "
          "%.3f s (%.2fx), 4 processes %.3f s (%.2fx); processors this process may use: %d, load average %.1f" %
          (sequential, threaded, sequential / threaded, processes, sequential / processes,
           len(os.sched_getaffinity(0)), os.getloadavg()[0]))


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else "varnel-cli"
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        recording = ten_minutes(folder)
        call_overhead(cli, folder, recording)
        per_call()
        side_by_side(recording)


if __name__ == "__main__":
    main()
