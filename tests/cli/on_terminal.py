#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a command on a pseudo-terminal, types one line when the text
PROMPT appears, and prints everything the terminal showed; exits with the
command's status.  on_terminal.py PROMPT LINE COMMAND [ARGS...]"""
import os
import pty
import sys
import time

prompt, line, command = sys.argv[1].encode(), sys.argv[2].encode(), sys.argv[3:]
pid, fd = pty.fork()
if pid == 0:
    os.execv(command[0], command)

shown = b""
typed = False
deadline = time.monotonic() + 60
while time.monotonic() < deadline:
    try:
        chunk = os.read(fd, 4096)
    except OSError:  # the command ended and closed the terminal
        break
    if not chunk:
        break
    shown += chunk
    if not typed and prompt in shown:
        os.write(fd, line + b"\n")
        typed = True
_, status = os.waitpid(pid, 0)
sys.stdout.buffer.write(shown)
sys.exit(os.waitstatus_to_exitcode(status))
