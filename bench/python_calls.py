"""What a call from Python costs, as ratios measured in one run:

1. Each operation on a 10-minute recording (the demo repeated, 11025 Hz, 16 bits):
   varnel.open + the operation + save, in a running interpreter, against the same
   command run by varnel-cli (its whole process: start, read, operation, write).
   And what one call costs on a document of 16 samples.
2. maxima_tree on 4 documents from 4 Python threads at once, against the same 4
   calls one after the other (each call on one engine thread): about 4 when the
   calls release the GIL and 4 processors are free.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_calls.py build/cli/varnel-cli

Times are the best of REPEATS runs (the machine may be shared).
"""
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


def call_overhead(cli, folder, recording):
    print("10-minute recording, %s: Python (open + operation + save) against varnel-cli (whole process)" %
          varnel.open(recording))
    for command, options in OPERATIONS:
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


def threads_side_by_side(recording):
    documents = [varnel.open(recording) for _ in range(4)]
    options = {"length": 65536, "interval": 16, "levels": 200, "threads": 1}

    def one_after_another():
        for document in documents:
            varnel.maxima_tree(document, **options)

    def side_by_side():
        threads = [threading.Thread(target=varnel.maxima_tree, args=(document,), kwargs=options)
                   for document in documents]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()

    sequential, parallel = best(one_after_another), best(side_by_side)
    print("maxima_tree on 4 documents (one engine thread each): one after another %.3f s, "
          "4 Python threads %.3f s: %.2fx (processors this process may use: %d)" %
          (sequential, parallel, sequential / parallel, len(os.sched_getaffinity(0))))


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else "varnel-cli"
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        recording = ten_minutes(folder)
        call_overhead(cli, folder, recording)
        per_call()
        threads_side_by_side(recording)


if __name__ == "__main__":
    main()
