"""One function per operation of Varnel's operation table, made when the package is
imported: the name is the command's with underscores, the parameters are the
command's options (underscores for dashes) with their defaults, then seed= and
threads=. A parameter whose default depends on the input (or on another parameter)
shows None: the value varnel-cli proposes for that input is taken. An operation gives
a new document, or, when its result is numbers, a float64 numpy array of their shape."""
import inspect

from . import _varnel

_TYPES = {"flag": bool, "real": float, "integer": int, "entry": int, "choice": str}


def _docstring(operation):
    if operation["result"] == "numbers":
        gives = "a float64 array of shape (%s): its %s" % (", ".join(operation["axes"]), operation["values"])
    else:
        gives = "a new document (%s)" % operation["result"]
    lines = [operation["summary"], "", "Takes a %s; gives %s." % (operation["input"], gives)]
    if operation["number_columns"]:
        lines.append("table() gives its numbers: " + ", ".join(operation["number_columns"]) + ".")
    lines += ["", "Parameters:"]
    for p in operation["parameters"]:
        lines.append("    %s: %s" % (p["keyword"], p["help"]))
    lines += ["    seed: the dither seed of conversions, an integer or 'time' (default 1)",
              "    threads: worker threads, 1 to 1024 (default: the processors the process may use)"]
    return "\n".join(lines)


def _signature(operation):
    parameters = [inspect.Parameter("doc", inspect.Parameter.POSITIONAL_OR_KEYWORD)]
    kind = inspect.Parameter.POSITIONAL_OR_KEYWORD
    for p in operation["parameters"]:
        annotation = _TYPES[p["type"]]
        if p["required"]:
            if kind is inspect.Parameter.POSITIONAL_OR_KEYWORD and len(parameters) > 1 and \
                    parameters[-1].default is not inspect.Parameter.empty:
                kind = inspect.Parameter.KEYWORD_ONLY
            parameters.append(inspect.Parameter(p["keyword"], kind, annotation=annotation))
        else:
            parameters.append(inspect.Parameter(p["keyword"], kind, default=p["default"], annotation=annotation))
    parameters.append(inspect.Parameter("seed", inspect.Parameter.KEYWORD_ONLY, default=1))
    parameters.append(inspect.Parameter("threads", inspect.Parameter.KEYWORD_ONLY, default=None))
    return inspect.Signature(parameters)


def _function(operation):
    signature = _signature(operation)
    command = operation["name"]

    def function(*args, **kwargs):
        bound = signature.bind(*args, **kwargs)
        arguments = bound.arguments
        doc = arguments.pop("doc")
        seed = arguments.pop("seed", 1)
        threads = arguments.pop("threads", None)
        return _varnel._run(command, doc, arguments, seed, threads)

    function.__name__ = function.__qualname__ = operation["function"]
    function.__module__ = "varnel"
    function.__signature__ = signature
    function.__doc__ = _docstring(operation)
    return function


OPERATIONS = _varnel._operations()
FUNCTIONS = {operation["function"]: _function(operation) for operation in OPERATIONS}
