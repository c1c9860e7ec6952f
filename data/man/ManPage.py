#!/usr/bin/env python3
"""Writes a program's manual page (section 1) from the text its --help prints.

ManPage.py zevtool|zev2ptch|zev2 PROGRAM OUT VERSION

zevtool's page holds `zevtool help` and, for every command listed there, `zevtool COMMAND --help`:
the help and the page are one text, so they cannot disagree.
"""
import os
import re
import subprocess
import sys


def run(argv):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    r = subprocess.run(argv, capture_output=True, text=True, env=env)
    if r.returncode != 0:
        sys.exit("%s: %s exited with %d: %s" % (sys.argv[0], " ".join(argv), r.returncode, r.stderr))
    return r.stdout


def roff(text):
    """One line of text for roff: backslashes and minus signs escaped, no line starting a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def verbatim(lines):
    out = [".PP", ".nf", ".RS 4"]
    out += [roff(l) if l.strip() else "" for l in lines]
    out += [".RE", ".fi"]
    return out


def header(name, version, summary):
    return [
        '.TH %s 1 "" "ZEV2 %s" "User Commands"' % (name.upper(), version),
        ".SH NAME",
        "%s \\- %s" % (roff(name), roff(summary)),
    ]


def commands_of(help_text):
    """The command names of `zevtool help`: the first word of each line under "commands:"."""
    names, inside = [], False
    for line in help_text.splitlines():
        if line.strip() == "commands:":
            inside = True
        elif inside and not line.strip():
            break
        elif inside:
            names.append(line.split()[0])
    return names


def zevtool_page(program, version):
    main_help = run([program, "help"])
    lines = main_help.splitlines()
    page = header("zevtool", version, "batch commands over Descent II data files")
    page += [".SH SYNOPSIS", ".B zevtool", ".I COMMAND", "[\\fIARGS\\fR...]", ".br",
             ".B zevtool help", "|", ".B \\-\\-version", ".SH DESCRIPTION",
             "zevtool checks, lists, extracts, converts, exports, replaces and rebuilds the data files of",
             "the game Descent II (HOG archives, PIG and POG bitmap files, the sound pair, hoard files,",
             "ZEV patch files, missions and songs). What follows is what",
             ".B zevtool help",
             "and",
             ".B zevtool",
             ".I COMMAND",
             ".B \\-\\-help",
             "print."]
    page += verbatim(lines)
    page += [".SH COMMANDS"]
    for name in commands_of(main_help):
        page += [".SS %s" % roff(name)]
        page += verbatim(run([program, name, "--help"]).splitlines())
    page += [".SH OPTIONS",
             ".TP", ".B \\-\\-json",
             "Where a command's usage shows it: one JSON document in place of the text, fields named,",
             "names as UTF\\-8 strings (a byte that is no UTF\\-8 is taken as its Latin\\-1 character).",
             ".TP", ".B \\-\\-force",
             "Let a command replace a read\\-only output file.",
             ".TP", ".B \\-\\-quiet",
             "No progress line on standard error.",
             ".TP", ".B \\-\\-verbose",
             "Before an error, show the diagnostics that led to it.",
             ".TP", ".B \\-\\-version",
             "Print the version (and the git commit when built from a checkout).",
             ".SH EXIT STATUS",
             "0 on success, 1 after an error (one line on standard error), 2 on wrong usage.",
             ".SH SEE ALSO",
             ".BR zev2 (1),",
             ".BR zev2ptch (1)"]
    return page


def zev2ptch_page(program, version):
    page = header("zev2ptch", version, "apply a ZEV sound patch file to the Descent II sound files")
    page += [".SH SYNOPSIS", ".B zev2ptch", ".I PATCH", ".br", ".B zev2ptch", "\\-\\-help | \\-\\-version",
             ".SH DESCRIPTION"]
    page += verbatim(run([program, "--help"]).splitlines())
    page += [".PP",
             "The old sound files are kept beside the new ones as backups, their extensions ending in ~.",
             ".SH EXIT STATUS",
             "0 after the patch was applied (or the usage shown), 1 after any error.",
             ".SH SEE ALSO",
             ".BR zev2 (1),",
             ".BR zevtool (1)"]
    return page


def zev2_page(program, version):
    text = run([program, "--help"]).splitlines()
    # Qt names the program as it was started; the page names it as installed.
    text = [re.sub(r"^Usage: \S+", "Usage: zev2", l) for l in text]
    page = header("zev2", version, "Descent II music, image and sound editor")
    page += [".SH SYNOPSIS", ".B zev2", "[\\fIoptions\\fR] [\\fIFILE\\fR...]", ".SH DESCRIPTION",
             "The editor for the data files of Descent II: browse, play, export and replace the game's",
             "bitmaps, sounds and songs, assemble HOG archives and missions, build POG and ZEV files.",
             "HOG, POG and ZEV files named on the command line open as documents. F1 opens the help."]
    page += verbatim(text)
    page += [".SH FILES",
             ".TP", ".I ~/.config/ZEV2/zev2.ini",
             "The settings.",
             ".SH SEE ALSO",
             ".BR zevtool (1),",
             ".BR zev2ptch (1)"]
    return page


def main():
    kind, program, out, version = sys.argv[1:5]
    page = {"zevtool": zevtool_page, "zev2ptch": zev2ptch_page, "zev2": zev2_page}[kind](program, version)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
