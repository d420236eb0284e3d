# SPDX-License-Identifier: GPL-3.0-or-later
"""A real spreadsheet reads what the window copies as numbers and times.

The built program runs on a private test desktop, once in German
(de_DE.UTF-8, decimal comma) and once in English (en_US.UTF-8, decimal
point). Rows are typed with real keys: a clock time, a negative one, one over
24 hours, one typed in industrial time, one whose industrial value is
rounded; then a row of -99:59 turns the total negative. Before and after
that row, the window's three copy commands put their texts on the X
clipboard: "Zeilen kopieren" (Ctrl+Shift+C) and, from the window's context
menu, "Summe Uhrzeit kopieren" and "Summe Industriezeit kopieren".

Each text goes through headless LibreOffice Calc as a paste reads it: the
text import filter with tab as the only separator, UTF-8, the language of the
locale (1031 de-DE, 1033 en-US) and "detect special numbers" on, as Calc
reads a typed cell. Every cell of the result must be a time (clock values) or
a number (industrial values), never text, equal to what the window shows.

What Calc 7.4 reads with this filter, measured (German and English alike
where the separator does not matter; a time as the .fods writes it, which in
the cell is that many hours / 24: 08:30 is 0.3541666...):
    "08:30"  -> time PT08H30M00S (formatted as a time of day, HH:MM:SS)
    "00:20"  -> time PT00H20M00S (time of day: English shows 12:20:00 AM)
    "-01:15" -> time -PT01H15M00S (a negative duration, [HH]:MM:SS)
    "25:30", "45:50" -> time PT25H30M00S, PT45H50M00S (durations, not
                wrapped at 24 hours)
    "-99:59", "-54:09" -> time -PT99H59M00S, -PT54H09M00S
    German "8,50", "-1,25", "0,33", "-54,15" -> float 8.5, -1.25, 0.33,
                -54.15; English the same with "."
With the other language's separator a value is no number: German "8.50" and
"08.30" -> string; English "8,50" -> string, English "08.30" -> float 8.3.
Each run feeds one such text per language to the check as a control, which
must refuse both of its cells. With "detect special numbers" off (the last
filter field false), Calc reads every time as a string.

Prints a short summary (every cell with -v); exits nonzero naming each cell
that Calc read as something else, its type and its value.

    check_calc.py PATH-TO-STUNDENWANDLER [-v]
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
from decimal import Decimal

import harness

LOCALES = (
    # (the program's LANG, Calc's language id)
    ("de_DE.UTF-8", 1031),
    ("en_US.UTF-8", 1033),
)

# Tab the only separator (9), '"' for quotes (34), UTF-8, from line 1, no
# column types, the language, quoted fields not forced to text, special
# numbers (times, dates) detected as when typed into a cell.
FILTER = "Text - txt - csv (StarCalc):9,34,UTF8,1,,{language},false,true"
SOFFICE_TIMEOUT = 180

# A point of the window between the controls, where a right-click opens the
# window's context menu.
BACKGROUND = (10, 380)

# (field, keys): what is typed before the first copies, in this order.
ROWS = [
    ("Uhrzeit 1", ["0", "8", "3", "0"]),
    ("Uhrzeit 2", ["minus", "0", "1", "1", "5"]),
    ("Uhrzeit 3", ["2", "5", "3", "0"]),
    ("Industriezeit 4", ["1", "2", "7", "5"]),
    ("Uhrzeit 5", ["0", "0", "2", "0"]),
]
# What turns the total negative before the second copies.
NEGATIVE_ROW = ("Uhrzeit 6", ["minus", "9", "9", "5", "9"])

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}

CLOCK_FIELD = re.compile(r"^([+-]?)(\d+):(\d\d)$")
INDUSTRIAL_FIELD = re.compile(r"^([+-]?)(\d+)[.:](\d\d)$")
DURATION = re.compile(r"^(-?)PT(\d+)H(\d+)M(\d+(?:\.\d+)?)S$")


class CheckError(Exception):
    """The check itself could not run (not a finding about Calc)."""


# --- what the window shows -----------------------------------------------

def clock_minutes(shown):
    """Signed minutes of a clock field or total: "+08:30", "-54:09"."""
    match = CLOCK_FIELD.match(shown)
    if not match:
        raise CheckError(f"the window shows {shown!r}, not a clock time")
    sign, hours, minutes = match.groups()
    value = int(hours) * 60 + int(minutes)
    return -value if sign == "-" else value


def industrial_hours(shown):
    """Hours of an industrial field ("+08.50") or total ("45:83")."""
    match = INDUSTRIAL_FIELD.match(shown)
    if not match:
        raise CheckError(f"the window shows {shown!r}, not an industrial time")
    sign, hours, hundredths = match.groups()
    return Decimal(f"{sign}{hours}.{hundredths}")


# --- what Calc reads ------------------------------------------------------

class Cell:
    def __init__(self, element):
        office = "{%s}" % NS["office"]
        self.type = element.get(office + "value-type")
        self.value = (element.get(office + "value")
                      or element.get(office + "time-value")
                      or element.get(office + "date-value")
                      or element.get(office + "boolean-value"))
        self.text = "\n".join("".join(p.itertext())
                              for p in element.findall("text:p", NS))

    def empty(self):
        return self.type is None and not self.text

    def __str__(self):
        if self.type == "string" or self.value is None:
            return f"{self.type} {self.text!r}"
        return f"{self.type} {self.value}"


def read_fods(path, rows, columns):
    """The cells of the first sheet as a grid `rows` x `columns`, and
    [(address, cell)] of the cells with content outside it."""
    table = "{%s}" % NS["table"]
    sheet = ET.parse(path).getroot().find(
        "office:body/office:spreadsheet/table:table", NS)
    if sheet is None:
        raise CheckError(f"{path} holds no sheet")
    found = []
    for row in sheet.iter(table + "table-row"):
        cells = []
        for element in row:
            if element.tag not in (table + "table-cell",
                                   table + "covered-table-cell"):
                continue
            cell = Cell(element)
            repeat = int(element.get(table + "number-columns-repeated", "1"))
            # Empty cells up to the sheet's right edge come as one element.
            if cell.empty():
                repeat = min(repeat, columns + 1)
            cells += [cell] * repeat
        repeat = int(row.get(table + "number-rows-repeated", "1"))
        if all(cell.empty() for cell in cells):
            repeat = min(repeat, rows + 1)
        found += [cells] * repeat
    stray = [(address(r, c), cell) for r, cells in enumerate(found)
             for c, cell in enumerate(cells)
             if not cell.empty() and (r >= rows or c >= columns)]
    grid = [(found[r] if r < len(found) else [])[:columns]
            for r in range(rows)]
    return [cells + [None] * (columns - len(cells)) for cells in grid], stray


def address(row, column):
    return f"{chr(ord('A') + column)}{row + 1}"


def start_calc(texts, language, work):
    """Starts headless Calc on each text {name: text} with the text import
    of `language`; returns the process and {name: path of the .fods}."""
    source = os.path.join(work, f"in-{language}")
    output = os.path.join(work, f"out-{language}")
    # A profile of its own: nothing of the user's or of another run.
    profile = os.path.join(work, f"profile-{language}")
    os.makedirs(source)
    paths = []
    for name, text in texts.items():
        path = os.path.join(source, f"{name}.txt")
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        paths.append(path)
    # The language comes from the filter alone, not from the environment.
    env = {key: value for key, value in os.environ.items()
           if not re.match(r"^(DISPLAY|WAYLAND_DISPLAY|DBUS_.*|LC_.*|LANG|"
                           r"LANGUAGE)$", key)}
    env.update(HOME=work, LANG="C.UTF-8")
    argv = ["soffice", f"-env:UserInstallation=file://{profile}",
            "--headless", "--norestore", "--nolockcheck",
            f"--infilter={FILTER.format(language=language)}",
            "--convert-to", "fods", "--outdir", output] + paths
    with open(os.path.join(work, f"soffice-{language}.log"), "wb") as log:
        process = subprocess.Popen(
            argv, env=env, stdin=subprocess.DEVNULL, stdout=log,
            stderr=subprocess.STDOUT,
            preexec_fn=harness.test_desktop.die_with_parent)
    return process, {name: os.path.join(output, f"{name}.fods")
                     for name in texts}


def finish_calc(process, language, work):
    try:
        code = process.wait(timeout=SOFFICE_TIMEOUT)
    except subprocess.TimeoutExpired:
        code = None
    finally:
        harness.test_desktop.end_process(process)
    if code != 0:
        with open(os.path.join(work, f"soffice-{language}.log"), "rb") as log:
            printed = log.read().decode(errors="replace").strip()
        raise CheckError(f"soffice for language {language} "
                         + (f"exited with {code}" if code is not None else
                            f"did not finish within {SOFFICE_TIMEOUT} s")
                         + f":\n{printed}")


# --- the check of one text ------------------------------------------------

def check_cell(cell, kind, expected):
    """None when Calc read the cell as `kind` ("clock" or "industrial")
    with the expected value (minutes, or Decimal hours); else why not."""
    wanted = "a time" if kind == "clock" else "a number"
    if cell is None or cell.empty():
        return f"empty, expected {wanted}"
    if kind == "clock":
        match = (DURATION.match(cell.value or "") if cell.type == "time"
                 else None)
        if not match:
            return f"read as {cell}, expected {wanted}"
        sign, hours, minutes, seconds = match.groups()
        value = (int(hours) * 3600 + int(minutes) * 60) + Decimal(seconds)
        if sign == "-":
            value = -value
        if value != expected * 60:
            hours, minutes = divmod(abs(expected), 60)
            sign = "-" if expected < 0 else ""
            return (f"read as {cell}, expected {sign}{hours:02}:{minutes:02}"
                    " hours")
        return None
    if cell.type != "float" or cell.value is None:
        return f"read as {cell}, expected {wanted}"
    if Decimal(cell.value) != expected:
        return f"read as {cell}, expected {expected}"
    return None


def check_text(name, text, path, expected):
    """`expected`: one list per line of (kind, value). Returns
    (problems, lines of the cells for -v)."""
    grid, stray = read_fods(path, len(expected), len(expected[0]))
    problems = [f"{name} {where}: read as {cell}, beyond the copied cells"
                for where, cell in stray]
    shown = []
    lines = [line.split("\t") for line in text.split("\n")]
    for r, line in enumerate(expected):
        for c, (kind, value) in enumerate(line):
            # The copied cell, as far as the text has it.
            copied = (lines[r][c] if r < len(lines) and c < len(lines[r])
                      else "")
            cell = grid[r][c]
            problem = check_cell(cell, kind, value)
            if problem:
                problems.append(
                    f"{name} {address(r, c)} {copied!r}: {problem}")
            shown.append(f"    {address(r, c)} {copied!r:>10} -> {cell}"
                         + (f"  FAILS: {problem}" if problem else ""))
    return problems, shown


# --- the window ---------------------------------------------------------

def wait_for_texts(program, expected, what):
    names = list(expected)
    try:
        harness.wait_until(lambda: program.texts(names) == expected, what)
    except harness.ProgramExited:
        raise
    except AssertionError as timeout:
        raise CheckError(f"{timeout}: the window shows "
                         f"{program.texts(names)}") from None


def clipboard(desktop):
    return desktop.run("xclip", "-out", "-selection", "clipboard", check=False)


def copy(program, command, keys, context_menu):
    """Runs a copy command and returns the text it put on the clipboard."""
    desktop = program.desktop
    sentinel = f"before {command}"
    desktop.set_clipboard(sentinel)
    if context_menu:
        menu = program.open_context_menu(*BACKGROUND)
        desktop.key(*keys)
        harness.wait_until(lambda: menu not in program.visible_windows(),
                           f"the context menu to close after {keys}")
    else:
        desktop.key(*keys)

    def copied():
        text = clipboard(desktop)
        return text if text != sentinel else None
    return harness.wait_until(copied,
                              f"the text of {command!r} on the clipboard")


def type_row(program, field, keys):
    program.click(field)
    harness.wait_until(lambda: program.has_focus(field),
                       f"the focus on {field!r}")
    program.desktop.key(*keys)


def copies(program, rows):
    """The three copied texts and what the window shows for each."""
    row_numbers = [int(field.rsplit(" ", 1)[1]) for field in rows]
    shown = program.texts([f"Uhrzeit {n}" for n in row_numbers]
                          + [f"Industriezeit {n}" for n in row_numbers]
                          + ["Summe Uhrzeit", "Summe Industriezeit"])
    rows_expected = [[("clock", clock_minutes(shown[f"Uhrzeit {n}"])),
                      ("industrial",
                       industrial_hours(shown[f"Industriezeit {n}"]))]
                     for n in row_numbers]
    at = f"(Summe {shown['Summe Uhrzeit']})"
    return [
        (f"Zeilen kopieren {at}",
         copy(program, "Zeilen kopieren", ["ctrl+shift+c"], False),
         rows_expected),
        (f"Summe Uhrzeit kopieren {at}",
         copy(program, "Summe Uhrzeit kopieren", ["u"], True),
         [[("clock", clock_minutes(shown["Summe Uhrzeit"]))]]),
        (f"Summe Industriezeit kopieren {at}",
         copy(program, "Summe Industriezeit kopieren", ["i"], True),
         [[("industrial", industrial_hours(shown["Summe Industriezeit"]))]]),
    ]


def window_copies(desktop, executable, lang):
    """Types the rows in a program run under `lang` and returns
    [(command, text, expected)] for the copies before and after the
    negative row."""
    desktop.env["LANG"] = lang
    with harness.Program(desktop, executable) as program:
        try:
            for field, keys in ROWS:
                type_row(program, field, keys)
            wait_for_texts(program, {"Uhrzeit 1": "+08:30",
                                     "Uhrzeit 2": "-01:15",
                                     "Uhrzeit 3": "+25:30",
                                     "Industriezeit 4": "+12.75",
                                     "Uhrzeit 5": "+00:20",
                                     "Summe Uhrzeit": "45:50"},
                           "the typed rows")
            result = copies(program, [field for field, _ in ROWS])
            type_row(program, *NEGATIVE_ROW)
            wait_for_texts(program, {"Uhrzeit 6": "-99:59",
                                     "Summe Uhrzeit": "-54:09"},
                           "the negative row")
            result += copies(program, [field for field, _ in ROWS]
                             + [NEGATIVE_ROW[0]])
        except (AssertionError, CheckError) as error:
            raise CheckError(f"{error}\n{program.diagnosis()}") from None
    return result


# --- the run --------------------------------------------------------------

# Per language, a text with the other language's separators: the check must
# fail both of its cells, or it could not tell a number from text.
CONTROL = {
    1031: ("08.30\t8.50", [[("clock", 510), ("industrial", Decimal("8.5"))]]),
    1033: ("08.30\t8,50", [[("clock", 510), ("industrial", Decimal("8.5"))]]),
}


def run(executable, verbose):
    for tool in ("soffice", "xclip"):
        if shutil.which(tool) is None:
            raise CheckError(f"{tool} is missing (`tools/install-deps.sh test "
                             "libreoffice-calc-nogui` installs it)")
    started = time.monotonic()
    with harness.Desktop() as desktop:
        taken = {language: window_copies(desktop, executable, lang)
                 for lang, language in LOCALES}
    problems = []
    lines = []
    with tempfile.TemporaryDirectory(prefix="stundenwandler-calc-") as work:
        calcs = {}
        try:
            # Both languages at once: most of the time is Calc's start-up.
            for _, language in LOCALES:
                texts = {f"copy{i}": text
                         for i, (_, text, _) in enumerate(taken[language])}
                texts["control"] = CONTROL[language][0]
                calcs[language] = start_calc(texts, language, work)
            for _, language in LOCALES:
                finish_calc(calcs[language][0], language, work)
        finally:
            for process, _ in calcs.values():
                harness.test_desktop.end_process(process)
        for lang, language in LOCALES:
            fods = calcs[language][1]
            lines.append(f"{lang} (Calc language {language}):")
            for i, (command, text, expected) in enumerate(taken[language]):
                found, shown = check_text(f"{lang} {command}", text,
                                          fods[f"copy{i}"], expected)
                problems += found
                lines.append(f"  {command} {text!r}: "
                             + ("FAILS" if found else
                                f"{sum(map(len, expected))} cells ok"))
                if verbose or found:
                    lines += shown
            text, expected = CONTROL[language]
            grid, _ = read_fods(fods["control"], 1, len(expected[0]))
            passed = [address(0, c) for c, (kind, value)
                      in enumerate(expected[0])
                      if check_cell(grid[0][c], kind, value) is None]
            lines.append(f"  control {text!r}, read as "
                         + ", ".join(str(cell) for cell in grid[0]) + ": "
                         + (f"NOT REFUSED: {', '.join(passed)}" if passed else
                            "refused, as it must be"))
            if passed:
                problems.append(f"{lang} control {text!r}: the check passed "
                                f"{', '.join(passed)}, written with the other "
                                "language's separator")
    lines.append(f"{time.monotonic() - started:.0f} s")
    print("\n".join(lines), flush=True)
    return problems


def main(argv):
    args = [arg for arg in argv if arg != "-v"]
    if len(args) != 1 or not os.access(args[0], os.X_OK):
        print(f"usage: {sys.argv[0]} PATH-TO-STUNDENWANDLER [-v]",
              file=sys.stderr)
        return 2
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    try:
        problems = run(os.path.abspath(args[0]), "-v" in argv)
    except (CheckError, harness.HarnessError, AssertionError) as error:
        print(f"check_calc: cannot check: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(f"FAIL {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
