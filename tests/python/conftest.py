"""Fixtures of the Python package's tests: varnel-cli to compare with, and small
signals written as documents (mono and stereo, 16 and 8 bits, a maxima tree)."""
import os
import pathlib
import subprocess

import numpy as np
import pytest

import varnel

CLI = os.environ.get("VARNEL_CLI", "varnel-cli")
EXAMPLES = pathlib.Path(os.environ.get("VARNEL_EXAMPLES", pathlib.Path(__file__).parents[2] / "examples"))


def cli(*args, check=True):
    """Runs varnel-cli; its completed process (stdout and stderr as text)."""
    # A sanitizer runtime preloaded into this interpreter (an instrumented build) is not
    # varnel-cli's: it carries its own.
    environment = {name: value for name, value in os.environ.items() if name != "LD_PRELOAD"}
    done = subprocess.run([CLI, *map(str, args)], capture_output=True, text=True, timeout=120, env=environment)
    if check and done.returncode != 0:
        raise AssertionError("varnel-cli %s: exit %d\n%s" % (" ".join(map(str, args)), done.returncode, done.stderr))
    return done


def cli_options(options):
    """Keyword options as varnel-cli's: --name=value, --name for a flag that is on, and
    nothing for None (the default)."""
    args = []
    for keyword, value in options.items():
        name = "--" + keyword.replace("_", "-")
        if value is None:
            continue
        if isinstance(value, bool):
            if value:
                args.append(name)
        else:
            args.append("%s=%s" % (name, value))
    return args


def tone(n, rate, channels, seed):
    """A few sines and some noise, as int16 samples of shape (channels, n)."""
    t = np.arange(n) / rate
    rows = []
    for c in range(channels):
        wave = 0.5 * np.sin(2 * np.pi * (220 + 110 * c) * t) + 0.2 * np.sin(2 * np.pi * 1375 * t + c)
        wave += 0.15 * np.random.default_rng(seed + c).uniform(-1, 1, n)
        rows.append(np.round(wave * 20000).astype(np.int16))
    return np.array(rows)


@pytest.fixture(scope="session")
def signals(tmp_path_factory):
    """Document files by name: demo (the shipped demo, mono 16-bit), stereo (16-bit),
    mono8 (8-bit) and tree (a maxima tree of the demo, made by varnel-cli)."""
    folder = tmp_path_factory.mktemp("signals")
    files = {"demo": EXAMPLES / "demo.wav"}
    stereo = tone(6000, 8000, 2, 3)
    varnel.from_array(stereo, 8000).save(folder / "stereo.wav")
    files["stereo"] = folder / "stereo.wav"
    mono8 = (tone(5000, 11025, 1, 9)[0] // 256 + 128).astype(np.uint8)
    varnel.from_array(mono8, 11025, bits=8).save(folder / "mono8.wav")
    files["mono8"] = folder / "mono8.wav"
    cli("maxima-tree", "--levels", 40, files["demo"], "-o", folder / "tree.wav")
    files["tree"] = folder / "tree.wav"
    cli("maxima-skeleton", "--levels", 24, "--length", 2048, files["stereo"], "-o", folder / "skeleton.wav")
    files["skeleton"] = folder / "skeleton.wav"
    return files
