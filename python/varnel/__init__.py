"""Varnel for Python: the multi-level analysis of one-dimensional signals.

Documents (signals and tree documents) are read with open(), import_file() or made
with from_array(); every varnel-cli operation is a function of the same name with
underscores, with the command's parameters, defaults and ranges, and gives a new
document whose save() writes the bytes varnel-cli writes. See docs/python.md.
"""
from ._varnel import Document, Error, from_array, import_file, open

__all__ = ["Document", "Error", "open", "import_file", "from_array"]
