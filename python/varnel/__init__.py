"""Varnel for Python: the multi-level analysis of one-dimensional signals.

Documents (signals and tree documents) are read with open() and import_file() or made
with from_array(). Every operation of varnel-cli is a function of the same name with
underscores (smooth_level, maxima_tree, ...) with the command's parameters, defaults
and ranges; it gives a new document whose save() writes the bytes varnel-cli writes.
varnel.dask runs a command over many files with Dask. See docs/python.md.
"""
from ._varnel import Document, Error, __version__, add_channel, from_array, import_file, load_eeg, open
from ._functions import FUNCTIONS as _FUNCTIONS, OPERATIONS as _OPERATIONS

globals().update(_FUNCTIONS)


def commands():
    """The command names of the operations, as varnel-cli spells them, in its order."""
    return [operation["name"] for operation in _OPERATIONS]


def run(command, doc, **options):
    """Runs a command by its name ("maxima-tree" or "maxima_tree") on doc, with the
    options of its function (seed= and threads= included)."""
    function = _FUNCTIONS.get(command.replace("-", "_"))
    if function is None:
        raise ValueError("unknown command %s (varnel.commands() lists them)" % command)
    return function(doc, **options)


# open is left out of the star import, which would hide the built-in open.
__all__ = ["Document", "Error", "import_file", "from_array", "load_eeg", "add_channel", "commands", "run"] + sorted(_FUNCTIONS)
