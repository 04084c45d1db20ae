"""varnel-cli spectrogram and varnel.spectrogram against numpy's short-time transform
of the same frames.

A stereo 16-bit chirp and an 8-bit chirp, every window function and a few lengths and
hops: the shape is (channels, frames, N/2 + 1) with the frames that fit whole, and each
power agrees with |rfft(frame x window)|^2 within 1e-9 relative wherever it lies within
120 dB of its frame's peak (below that both transforms are rounding noise of the peak),
and within 1e-14 of the frame's peak everywhere. The Python function gives the very
numbers of the CLI's NPY file, and refuses what the CLI refuses.
"""
import os
import subprocess
import wave

import numpy as np
import pytest

import varnel
import varnel.dask

CLI = os.environ.get("VARNEL_CLI", "varnel-cli")


def spectrogram(*args):
    """Runs varnel-cli spectrogram; a sanitizer runtime preloaded into this interpreter
    (an instrumented build) is not varnel-cli's, which carries its own."""
    environment = {name: value for name, value in os.environ.items() if name != "LD_PRELOAD"}
    subprocess.run([CLI, "spectrogram", *map(str, args)], check=True, env=environment)


def chirp(rate, n, amplitude):
    t = np.arange(n) / rate
    return amplitude * np.sin(2 * np.pi * (50 * t + 0.5 * (rate / 2.5) * t * t / t[-1]))


def write_wav(path, channels, bits, rate):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels.shape[0])
        w.setsampwidth(bits // 8)
        w.setframerate(rate)
        w.writeframes(channels.T.copy().tobytes())


def window_of(name, n):
    j = np.arange(n)
    return {"hann": 0.5 - 0.5 * np.cos(2 * np.pi * j / n),
            "hamming": 0.54 - 0.46 * np.cos(2 * np.pi * j / n),
            "rect": np.ones(n)}[name]


def reference(values, n, hop, function):
    frames = (values.shape[1] - n) // hop + 1 if values.shape[1] >= n else 0
    w = window_of(function, n)
    out = np.zeros((values.shape[0], frames, n // 2 + 1))
    for c in range(values.shape[0]):
        for f in range(frames):
            out[c, f] = np.abs(np.fft.rfft(values[c, f * hop:f * hop + n] * w)) ** 2
    return out


@pytest.fixture(scope="module")
def signals(tmp_path_factory):
    folder = tmp_path_factory.mktemp("spectrogram")
    rate = 8000
    x = np.round(chirp(rate, 12000, 20000)).astype("<i2")
    stereo = np.stack([x, (x // 3).astype("<i2")])
    write_wav(folder / "stereo16.wav", stereo, 16, rate)
    b = (np.round(chirp(rate, 6000, 100)) + 128).astype("u1")
    write_wav(folder / "mono8.wav", b[np.newaxis, :], 8, rate)
    return {"stereo16": (folder / "stereo16.wav", stereo.astype(float)),
            "mono8": (folder / "mono8.wav", b[np.newaxis, :].astype(float) - 128)}


CASES = [
    ("stereo16", [], 1024, 256, "hann"),
    ("stereo16", ["--window", "512", "--hop", "100", "--function", "hamming"], 512, 100, "hamming"),
    ("stereo16", ["--window", "16", "--hop", "3", "--function", "rect"], 16, 3, "rect"),
    ("stereo16", ["--window", "4096", "--hop", "4096"], 4096, 4096, "hann"),
    ("mono8", ["--window", "256", "--function", "hann"], 256, 64, "hann"),
    ("mono8", ["--window", "8192"], 8192, 2048, "hann"),  # longer than the signal: no frames
]


def check_against_numpy(ours, values, n, hop, function):
    expected = reference(values, n, hop, function)
    assert ours.dtype == np.float64
    assert ours.shape == expected.shape
    if expected.size == 0:
        return
    peak = expected.max(axis=2, keepdims=True)
    strong = expected >= 1e-12 * peak
    relative = np.abs(ours - expected) / np.where(expected > 0, expected, 1)
    assert relative[strong].max() <= 1e-9
    assert (np.abs(ours - expected) / np.maximum(peak, 1e-300)).max() <= 1e-14


def keywords(options):
    """The command line's options as the Python function's keywords."""
    return {options[i][2:]: (options[i + 1] if options[i] == "--function" else int(options[i + 1]))
            for i in range(0, len(options), 2)}


@pytest.mark.parametrize("name,options,n,hop,function", CASES)
def test_powers_match_numpy(signals, tmp_path, name, options, n, hop, function):
    path, values = signals[name]
    out = tmp_path / "s.npy"
    spectrogram(*options, path, "-o", out)
    check_against_numpy(np.load(out), values, n, hop, function)
    # The Python function: the same numbers, as a C-ordered array.
    ours = varnel.spectrogram(varnel.open(path), **keywords(options), threads=2)
    assert ours.flags["C_CONTIGUOUS"]
    assert np.array_equal(ours, np.load(out))


def test_python_function_on_an_array_and_its_refusals(signals):
    _, values = signals["stereo16"]
    doc = varnel.from_array(values.astype("<i2"), 8000)
    check_against_numpy(varnel.spectrogram(doc, window=2048, hop=None, function="hamming"), values, 2048, 512, "hamming")
    for options, text in [({"window": 1000}, "--window takes a power of two from 16 to 65536"),
                          ({"window": 8}, "--window takes an integer from 16 to 65536"),
                          ({"hop": 0}, "--hop takes an integer from 1 to 4294967295"),
                          ({"function": "blackman"}, "--function takes hann, hamming or rect")]:
        with pytest.raises(ValueError, match="^" + text + "$"):
            varnel.spectrogram(doc, **options)
    with pytest.raises(TypeError):
        varnel.spectrogram(doc, function=1)
    with pytest.raises(varnel.Error, match="^This document holds no signal.$"):
        varnel.spectrogram(varnel.maxima_tree(doc, levels=8, length=512))


def test_dask_writes_the_numbers_as_npy(signals, tmp_path):
    paths = [signals["stereo16"][0], signals["mono8"][0]]
    table = varnel.dask.run_files("spectrogram", paths, tmp_path, window=256)
    for row, (path, values) in zip(table, (signals["stereo16"], signals["mono8"])):
        assert row.error is None
        assert row.output == os.path.join(os.fspath(tmp_path), os.path.basename(path)[:-4] + ".spectrogram.npy")
        check_against_numpy(np.load(row.output), values, 256, 64, "hann")


def test_csv_and_json_hold_the_same_numbers(signals, tmp_path):
    path, _ = signals["stereo16"]
    spectrogram("--window", "64", path, "-o", tmp_path / "s.npy")
    spectrogram("--window", "64", path, "-o", tmp_path / "s.csv")
    spectrogram("--window", "64", path, "-o", tmp_path / "s.json")
    ours = np.load(tmp_path / "s.npy")
    lines = [l for l in open(tmp_path / "s.csv") if not l.startswith("#")]
    assert lines[0].startswith("channel,frame,time,power_0,")
    table = np.array([[float(v) for v in l.split(",")] for l in lines[1:]])
    assert table.shape == (ours.shape[0] * ours.shape[1], 3 + ours.shape[2])
    assert np.array_equal(table[:, 3:].reshape(ours.shape), ours)
    import json
    doc = json.load(open(tmp_path / "s.json"))
    assert np.array_equal(np.array(doc["power"]), ours)
    assert doc["frequency"][1] == 8000 / 64
    assert doc["time"][1] == 16 / 8000
