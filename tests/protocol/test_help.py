"""The help: the command table as the engine prints it, the same as the README's table, row for row."""
import os
import re

from engine import check, check_equal, finish, run

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")


def readme_rows():
    """The rows of the table in the README's section "At a console", markup removed."""
    text = open(README, encoding="utf-8").read()
    section = text[text.index("## At a console"):]
    rows = []
    for line in section.splitlines():
        if line.startswith("| `"):
            cells = [c.strip().replace("`", "") for c in line.strip().strip("|").split("|")]
            rows.append(tuple(cells))
        elif rows:
            break
    return rows


def help_rows(out):
    """The rows the help printed after its heading: command, shortest, effect."""
    lines = out.split("\n")
    at = next(i for i, line in enumerate(lines) if line.startswith("command "))
    check_equal(re.split(r" {2,}", lines[at]), ["command", "shortest", "effect"], "the heading")
    rows = []
    for line in lines[at + 1:]:
        if not line or line.startswith("Unknown"):
            break
        rows.append(tuple(re.split(r" {2,}", line)))
    return rows


out, code = run(["help", "quit"])
printed = help_rows(out)
documented = readme_rows()
check(len(documented) > 40, "the README's table was found: %d rows" % len(documented))
check_equal(len(printed), len(documented), "as many rows printed as documented")
for got, want in zip(printed, documented):
    check_equal(got, want, "row %s" % want[0])
check_equal(printed[-1], ("help", "help", "this table"), "help is the last row")
# Every shortest form is the keyword cut to a length, and the keyword is the first word.
for command, shortest, _ in printed:
    keyword = command.split(" ")[0]
    check(keyword.startswith(shortest), "%r abbreviates %r" % (shortest, keyword))

# Only the full word prints the table; the other rows are unchanged by it.
for word in ["h", "he", "hel", "helpx", "Help"]:
    out, code = run([word, "quit"])
    check("Unknown command: %s\n" % word in out and "shortest" not in out, "%r is no command" % word)
out, code = run(["help extra", "quit"])
check_equal(help_rows(out), printed, "words after help are not read")
finish()
