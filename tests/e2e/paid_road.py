#!/usr/bin/env python3
"""Getting paid, end to end, as the user meets it: the real program under a private X server,
on a store that holds one invoice of today with a one-day term. Printed Invoices shows it
open; "Record Payment..." (Alt+P) offers what is open and Enter records it; the status filter
then finds it among the paid ones, and the store holds the payment whole. A second folder's
invoice, the program started with the computer's clock three days past its one-day term
(libfaketime; the program has no option or variable of its own for its date): the Files menu
counts one overdue invoice and the window's "Overdue" filter shows it.

Usage: paid_road.py --program PATH --fixture PATH [--keep]
"""

import argparse
import datetime
import os
import shutil
import sqlite3
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import user_road as road  # noqa: E402
from xsession import StepFailed, XSession, make_workdir, tools_missing  # noqa: E402

RECORD_PAYMENT = "Record Payment"
FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def store_rows(program, sql):
    store = sqlite3.connect(os.path.join(program.folder, "Invoices", "invoices.sqlite"))
    try:
        return store.execute(sql).fetchall()
    finally:
        store.close()


class PaidRoad(road.Road):
    def __init__(self, binary, fixture, workdir):
        super().__init__(binary, workdir)
        self.fixture = fixture

    def folder_with_invoice(self, name, number, total_cents):
        """A program folder whose store holds one kept invoice of today, due tomorrow."""
        folder = os.path.join(self.workdir, name)
        os.makedirs(folder, exist_ok=True)
        today = datetime.date.today()
        subprocess.run([self.fixture, folder, number, today.isoformat(),
                        (today + datetime.timedelta(days=1)).isoformat(), str(total_cents)],
                       check=True, timeout=60)
        return folder

    def shown_count(self, window, wanted):
        """Waits until the count line reads `wanted` ("1 of 1 invoices shown")."""
        shown = ""
        for _attempt in range(8):
            shown = road.normalise(self.session.read_text(window))
            if road.normalise(wanted) in shown:
                return
            time.sleep(0.3)
        raise StepFailed("the window shows %r, expected %r" % (shown, wanted))

    def open_printed_invoices(self, program):
        s = self.session
        splash = s.focus(s.wait_window(road.SPLASH, program.pid))
        s.click(splash, *road.SPLASH_MENU_FILES)
        time.sleep(0.4)
        menu = road.normalise(s.read_text("root", scale=2))
        s.key("i")  # "Printed &Invoices"
        return menu, s.focus(s.wait_window(road.PRINTED_INVOICES, program.pid))

    def choose_status(self, index):
        """S&tatus: All, Open, Overdue, Paid, chosen from the top."""
        s = self.session
        s.key("alt+t")
        s.key("Home")
        for _ in range(index):
            s.key("Down")

    def run(self):
        self.session = s = XSession(self.workdir)
        road.log("X display %s" % s.display)

        self.begin("a payment recorded with Alt+P and Enter: the invoice is paid")
        self.folder_with_invoice("paying", "5-1", 10650)
        program = self.start("paying", "paying")
        _menu, invoices = self.open_printed_invoices(program)
        self.choose_status(3)  # Paid
        self.shown_count(invoices, "0 of 1 invoices shown")
        self.choose_status(0)
        self.shown_count(invoices, "1 of 1 invoices shown")
        s.key("alt+p")
        dialog = s.focus(s.wait_window(RECORD_PAYMENT, program.pid))
        text = road.normalise(s.read_text(dialog))
        self.expect("$106.50" in text, "the dialog shows %r, not the amount open" % text)
        s.key("Return")
        s.wait_no_window(RECORD_PAYMENT)
        s.focus(invoices)
        self.choose_status(3)  # Paid
        self.shown_count(invoices, "1 of 1 invoices shown")
        self.choose_status(1)  # Open
        self.shown_count(invoices, "0 of 1 invoices shown")
        s.key("Escape")
        splash = s.focus(s.wait_window(road.SPLASH, program.pid))
        s.close_window(splash)
        self.expect(program.wait_exit(s, "the program to end") == 0, "the program failed")
        # The store, once the program has let go of it: the payment whole, the invoice as it was.
        rows = store_rows(program, "SELECT kind, amount, date, note FROM payment")
        self.expect(rows == [("payment", 1065000, datetime.date.today().isoformat(), "")],
                    "the store holds the payments %r" % (rows,))
        rows = store_rows(program, "SELECT grand_total, paid, open_amount FROM invoice")
        self.expect(rows == [(1065000, 1065000, 0)], "the store holds the invoice %r" % (rows,))

        self.begin("the clock three days past a one-day term: the invoice is overdue")
        self.folder_with_invoice("late", "5-1", 2500)
        saved = dict(self.env_extra)
        # Under AddressSanitizer the clock's library comes before its runtime: allowed here.
        asan = os.environ.get("ASAN_OPTIONS", "")
        self.env_extra.update({"LD_PRELOAD": FAKETIME_LIBRARY, "FAKETIME": "+4d",
                               "FAKETIME_DONT_FAKE_MONOTONIC": "1",
                               "ASAN_OPTIONS": (asan + ":" if asan else "")
                               + "verify_asan_link_order=0"})
        try:
            program = self.start("late", "late")
        finally:
            self.env_extra = saved
        menu, invoices = self.open_printed_invoices(program)
        self.expect("(1 overdue)" in menu, "the Files menu reads %r" % menu)
        self.choose_status(2)  # Overdue
        self.shown_count(invoices, "1 of 1 invoices shown")
        text = road.normalise(s.read_text(invoices))
        self.expect("Overdue" in text.split("Status", 1)[-1], "the row reads %r" % text)
        s.key("Escape")
        splash = s.focus(s.wait_window(road.SPLASH, program.pid))
        s.close_window(splash)
        self.expect(program.wait_exit(s, "the program to end") == 0, "the program failed")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the built ostrel-lorvex-free")
    parser.add_argument("--fixture", required=True, help="the built lorvex_storefixture")
    parser.add_argument("--keep", action="store_true", help="keep the work folder on success")
    args = parser.parse_args()
    missing = tools_missing() + [t for t in ["faketime"] if shutil.which(t) is None]
    if not os.path.exists(FAKETIME_LIBRARY):
        missing.append(FAKETIME_LIBRARY)
    if missing:
        road.log("missing tools: %s (scripts/setup.sh installs them)" % " ".join(missing))
        return 1
    workdir = make_workdir("lorvex-paid-")
    r = PaidRoad(os.path.abspath(args.program), os.path.abspath(args.fixture), workdir)
    started = time.monotonic()
    try:
        r.run()
    except Exception as error:  # every failure keeps its evidence
        r.keep_evidence(error)
        r.shut_down()
        road.log("FAILED at step '%s': %s" % (r.step, error))
        road.log("screenshot, program output and logs kept in %s" % workdir)
        return 1
    r.shut_down()
    road.log("passed in %.1f s" % (time.monotonic() - started))
    if args.keep:
        road.log("work folder kept in %s" % workdir)
    else:
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
