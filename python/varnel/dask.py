"""A command over many files with Dask: one task per file, as varnel-cli's batch mode
(-O DIR) runs one process per input.

    import varnel.dask
    table = varnel.dask.run_files("maxima-tree", paths, "trees", levels=96)
    table = varnel.dask.run_files("maxima-tree", paths, "trees", client=client, levels=96)

Without a client the tasks run on Dask's local scheduler (threads of this process:
the operations release the GIL); with a dask.distributed Client they run on its
cluster, whose workers must be able to import varnel and to read the inputs and write
out_dir (a shared file system).
"""
import collections
import inspect
import os

import dask

from . import _functions, _varnel

FileResult = collections.namedtuple("FileResult", ["input", "output", "error"])
FileResult.__doc__ = """One input of run_files: the file written (None after a failure) and the
failure's message (None when the output was written)."""


def _gives_numbers(command):
    return any(operation["name"] == command.replace("_", "-") and operation["result"] == "numbers"
               for operation in _functions.OPERATIONS)


def output_name(command, path, out_dir):
    """out_dir/STEM.COMMAND.wav (.npy for a command whose result is numbers), the output
    varnel-cli -O out_dir writes for path."""
    stem = os.path.splitext(os.path.basename(os.fspath(path)))[0]
    if not stem:
        raise ValueError("cannot name an output after %s" % path)
    extension = "npy" if _gives_numbers(command) else "wav"
    return os.path.join(os.fspath(out_dir), "%s.%s.%s" % (stem, command, extension))


def _save_numbers(array, output):
    """The array as an NPY file, written beside the output and then moved onto it."""
    import numpy
    partial = output + ".part"
    try:
        with open(partial, "wb") as file:
            numpy.save(file, array)
        os.replace(partial, output)
    finally:
        if os.path.exists(partial):
            os.remove(partial)


def run_file(command, path, output, options):
    """Runs the command on one file and writes its output: the task of one input. A
    failure of this file is returned, never raised, so that the other files go on."""
    import varnel
    try:
        result = varnel.run(command, varnel.open(path), **options)
        if _gives_numbers(command):
            _save_numbers(result, output)
        else:
            result.save(output)
    except varnel.Error as error:
        message = str(error) + ("\n" + error.detail if error.detail else "")
        return FileResult(os.fspath(path), None, message)
    except OSError as error:  # numpy.save's
        return FileResult(os.fspath(path), None, "Failed to write %s: %s" % (output, error.strerror or error))
    return FileResult(os.fspath(path), output, None)


def _checked_command(command, options):
    """The command's varnel-cli name, once its options have been checked: a usage
    error would repeat for every file."""
    name = command.replace("_", "-")
    function = _functions.FUNCTIONS.get(name.replace("-", "_"))
    if function is None:
        raise ValueError("unknown command %s (varnel.commands() lists them)" % command)
    inspect.signature(function).bind(None, **options)
    values = {k: v for k, v in options.items() if k not in ("seed", "threads")}
    _varnel._check_options(name, values, options.get("seed", 1), options.get("threads"))
    return name


def _outputs(command, paths, out_dir):
    """The outputs, refused as varnel-cli refuses them: two inputs that would write one
    file, or an output that would overwrite an input."""
    outputs, taken = [], {}
    for path in paths:
        output = output_name(command, path, out_dir)
        if os.path.realpath(output) in taken:
            raise ValueError("%s and %s would both write %s" % (taken[os.path.realpath(output)], path, output))
        taken[os.path.realpath(output)] = path
        outputs.append(output)
    for path in paths:
        if os.path.realpath(path) in taken:
            raise ValueError("the output of %s would overwrite the input %s" % (taken[os.path.realpath(path)], path))
    return outputs


def run_files(command, paths, out_dir, client=None, **options):
    """Runs `command` (a varnel-cli command name, or its function's name) with
    `options` (those of its function, seed= and threads= included) on every file of
    `paths`, one Dask task per file, and writes each result to
    out_dir/STEM.COMMAND.wav (numbers to STEM.COMMAND.npy) as varnel-cli's batch mode
    names it (out_dir is made when missing). A file that fails does not stop the others.

    Returns one FileResult(input, output, error) per path, in the order of `paths`
    (a table: pandas.DataFrame(run_files(...)) makes a frame of it). With client=None
    the tasks run on Dask's local scheduler, else on the client's cluster.
    """
    paths = [os.fspath(path) for path in paths]
    name = _checked_command(command, options)
    outputs = _outputs(name, paths, out_dir)
    os.makedirs(out_dir, exist_ok=True)
    if client is None:
        tasks = [dask.delayed(run_file, pure=False)(name, path, output, options)
                 for path, output in zip(paths, outputs)]
        return list(dask.compute(*tasks))
    futures = client.map(run_file, [name] * len(paths), paths, outputs, [options] * len(paths), pure=False)
    return client.gather(futures)
