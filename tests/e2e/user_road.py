#!/usr/bin/env python3
"""The program end to end, as its user meets it.

Copies the real built program into fresh folders, starts it under a private X server with a
window manager, and drives it with real key presses and clicks: first run, setup (combo texts
kept exactly as typed), customer, an invoice with a line picked from the item list, the open
list closed with Escape, a deleted line and every add-on, printing to a PDF file through the
real print dialog, the confirmation; then checks the data files byte for byte, the printed
words and pages, the archive copy's words and its journal line (read with a CSV reader), the
remembered customer picked from the list for a second invoice with the next number, the
"Printed Invoices" window (a search, the PDF handed to stand-ins for the desktop's opener and
mail client that record their arguments), the second-copy message, an invoice under de_DE with
a price typed as "1.234,50" and a quantity pasted, and that the close box of each of the five
windows ends the program. On the way the mouse wheel passes over combo boxes without the focus
(their typed texts stay), Escape and Alt+F4 on an invoice with lines ask before discarding it
(No keeps it), and Cancel in the print dialog returns to the invoice. Then, where a private
CUPS scheduler can start, an invoice of two pages printed on its A4 queue whose own default
prints only the first page: both pages on A4, every word inside the printer's printable area,
the archive copy the same. Last, the invoice window under a dark desktop theme: the text of its
entry boxes read back from a screenshot against their background.

When a step does not happen it stops with a screenshot, the program's output and a log in a
folder that it names on stderr.

Usage: user_road.py --program PATH [--keep]
"""

import argparse
import csv
import datetime
import io
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import time
import traceback

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xsession import StepFailed, XSession, make_workdir, stop_process_group, tools_missing  # noqa: E402
from private_cups import PrivateCups  # noqa: E402

SPLASH = "Free LORVEX by VANDREL Co"
SETUP = "Lorvex Setup Form"
CUSTOMER = "Customer Entry    "
INVOICE = "Invoice Creation"
ABOUT = "About Ostrel Lorvex Free"
PRINTED_INVOICES = "Printed Invoices"
PRINT_DIALOG = "Print"
TITLE = "OstrelLorvexFree"
# The title of the program's message boxes.
NAME = "Ostrel Lorvex (Free)"

# Points in the windows' client areas (pixels; the controls are placed in twips, 15 to a
# pixel, so these hold for every run under the pinned style and scale).
SETUP_OPTIONS_TAB = (176, 38)
SETUP_SUBTABS = {"Labor Charges": (89, 69), "Sales Tax": (232, 69), "Invoice Options": (375, 69),
                 "Discounts": (89, 91), "Program Aids": (232, 91), "Printing": (375, 91)}
SETUP_OPT_CAL = (59, 170)
SETUP_TXT_RATE = (224, 202)
SETUP_OPT_ALL = (59, 145)
SETUP_CBO_RATE = (180, 198)
SETUP_CHECKS = [(59, 145), (59, 170), (59, 195), (59, 220)]
SETUP_CBO_DISCOUNT = (78, 154)
SETUP_CBO_DAYS = (78, 194)
SETUP_OPT_PLAIN = (59, 145)
SETUP_OPT_RETURN = (59, 170)
SETUP_CK_COLOR = (59, 201)
SPLASH_MENU_ABOUT = (61, 9)
SPLASH_MENU_FILES = (20, 9)
INVOICE_START = (178, 150)
INVOICE_ITEMS_COMPLETE = (417, 162)
INVOICE_CLEAR_ALL = (297, 158)
INVOICE_OPTIONS_CONTINUE = (417, 158)
INVOICE_CALCULATE = (429, 88)
INVOICE_GRID_ROW = {1: (200, 216), 2: (200, 234)}
INVOICE_DESCRIPTION = (368, 57)
# Inner areas (left, top, width, height) of the description and quantity boxes, inside their
# frames, where the typed text stands.
INVOICE_DESCRIPTION_TEXT = (278, 49, 150, 16)
INVOICE_QUANTITY_TEXT = (403, 76, 58, 16)

BUSINESS = ["Hartwell Tools, Ltd", "12 Mill Lane", "Suite 4", "Springfield", "IL", "62704",
            "217-555-0101", "217-555-0102", "36-1234567"]
CUSTOMER_1 = ["Ada Quill", "88 Harbor Road", "Apt 2B", "Shelbyville", "IL", "62565",
              "217-555-0199"]
LINES_1 = [("Claw hammer", "2", "14.95"), ("Box of nails", "3", "4.20"),
           ("Tape measure 25 ft", "1", "9.99"), ("Work gloves", "4", "6.50")]
# The item catalogue of the road; the last line of LINES_1 is picked from it (its first entry),
# the others are typed.
CATALOGUE = ["Work gloves", "Claw hammer", "Wood glue"]

EXPECTED_BUSINESS_FILE = (b'"Hartwell Tools, Ltd","12 Mill Lane","Suite 4","Springfield","IL",'
                          b'"62704","217-555-0101","217-555-0102","36-1234567"\r\n')
# Tax material and labor at 6.25 %, labor calculated at 45.50 an hour, every add-on preselected,
# 1.5 % discount in 1 day (typed "1", which the list's "10" must not complete), remittance slip,
# no colour, both program aids on.
DEFAULT_OPTIONS_FILE = (b'#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,"0.0",0,0,0,"0",1,"0.0","0",0,'
                        b'#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n')
EXPECTED_OPTIONS_FILE = (b'#TRUE#,#FALSE#,#FALSE#,#FALSE#,#TRUE#,"6.25",1,1,1,"45.50",0,"1.5",'
                         b'"1",1,#FALSE#,#TRUE#,#TRUE#,#TRUE#\r\n')


def log(message):
    print("e2e: " + message, file=sys.stderr, flush=True)


def luminance(rgb):
    """Relative luminance of an (r, g, b) colour of 0..255, as the web's accessibility
    guidelines define it."""
    def channel(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def normalise(text):
    return " ".join(text.split())


class Program:
    """One copy of the real program, started in its own folder."""

    def __init__(self, session, folder, binary, name, env_extra):
        self.folder = folder
        self.path = os.path.join(folder, os.path.basename(binary))
        if not os.path.exists(self.path):
            os.makedirs(folder, exist_ok=True)
            shutil.copy2(binary, self.path)
        self.output_path = os.path.join(session.workdir, "program-%s.log" % name)
        self.output = open(self.output_path, "w")
        env = dict(session.env)
        env.update(env_extra)
        self.process = subprocess.Popen([self.path], cwd=session.workdir, env=env,
                                        stdin=subprocess.DEVNULL, stdout=self.output,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        self.pid = self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, session, what, timeout=20.0):
        session.wait_for(lambda: not self.running(), what, timeout)
        self.output.close()
        return self.process.returncode

    def stop(self):
        stop_process_group(self.process)
        if not self.output.closed:
            self.output.close()

    def read(self, name):
        """The bytes of a data file, or None while it does not exist."""
        try:
            with open(os.path.join(self.folder, name), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def snapshot(self):
        """Every file of the program folder with its bytes (the program itself, the
        single-copy lock it holds while it runs, and the invoice store, whose end mark and
        backup copy the end of the program writes, left out)."""
        files = {}
        lock = os.path.join(self.folder, "." + TITLE + ".lock")
        for root, _dirs, names in os.walk(self.folder):
            for name in names:
                full = os.path.join(root, name)
                if full in (self.path, lock) or name.startswith("invoices.sqlite"):
                    continue
                with open(full, "rb") as f:
                    files[os.path.relpath(full, self.folder)] = f.read()
        return files


class Road:
    def __init__(self, binary, workdir):
        self.binary = binary
        self.einvoice_check = None  # the check kit, when the German invoice is a Factur-X
        self.workdir = workdir
        self.session = None
        self.programs = []
        self.step = "starting the X session"
        self.runtime = os.path.join(workdir, "runtime")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        home = os.path.join(workdir, "home")
        os.makedirs(home, exist_ok=True)
        # The program's own surroundings, pinned: its style, scale and locale, and a home and
        # runtime folder of its own.
        # Stand-ins for the desktop's opener and mail client: each records its arguments, one
        # line per call, NUL between them, and answers as a working desktop does.
        self.standins = os.path.join(workdir, "standins")
        os.makedirs(self.standins, exist_ok=True)
        for name in ("xdg-open", "xdg-email"):
            path = os.path.join(self.standins, name)
            with open(path, "w") as f:
                f.write("#!/bin/sh\nprintf '%%s\\0' \"$@\" >> '%s'\nprintf '\\n' >> '%s'\n"
                        % (path + ".calls", path + ".calls"))
            os.chmod(path, 0o755)
        self.env_extra = {
            "PATH": self.standins + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
            "QT_QPA_PLATFORM": "xcb",
            "QT_STYLE_OVERRIDE": "Fusion",
            "QT_ENABLE_HIGHDPI_SCALING": "0",
            "QT_SCALE_FACTOR": "1",
            "QT_ACCESSIBILITY": "0",
            "NO_AT_BRIDGE": "1",
            "LC_ALL": "en_US.UTF-8",
            "LANG": "en_US.UTF-8",
            "HOME": home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            # where each start names its data folder, in the run's own home
            "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        }

    # ---- helpers ----

    def begin(self, step):
        self.step = step
        log(step)

    def start(self, folder_name, name):
        program = Program(self.session, os.path.join(self.workdir, folder_name), self.binary,
                          name, self.env_extra)
        self.programs.append(program)
        return program

    def expect(self, condition, message):
        if not condition:
            raise StepFailed(message)

    def expect_message(self, title, text, pid=None):
        """Waits for a message box, reads its text back and checks it."""
        box = self.session.wait_window(title, pid)
        self.session.focus(box)
        shown = ""
        # The box may still be drawing its text when it first maps: read again until it shows.
        for _attempt in range(5):
            shown = normalise(self.session.read_text(box))
            if normalise(text) in shown:
                return box
            time.sleep(0.3)
        raise StepFailed("message box '%s' shows %r, expected %r" % (title, shown, text))

    def type_boxes(self, texts):
        for text in texts:
            self.session.type(text)
            self.session.key("Tab")

    def setup_subtab(self, window, name):
        self.session.click(window, *SETUP_SUBTABS[name])

    def replace_text(self, window, point, text, clear_keys=("ctrl+a",)):
        self.session.click(window, *point)
        self.session.key(*clear_keys)
        self.session.type(text)

    def print_to_pdf(self, pdf_path):
        """"&Print", the real print dialog: the PDF output, the file name typed, Print."""
        s = self.session
        s.key("alt+p")
        dialog = s.wait_window(PRINT_DIALOG)
        s.focus(dialog)
        # The printer list ends with the PDF output, whatever printers the machine has.
        s.key("alt+n", "End")
        s.key("alt+f", "ctrl+a")
        s.type(pdf_path)
        s.key("Return")
        # The file box's completion list, when it has opened over the dialog by then, takes the
        # first Return for itself; the dialog then waits for another.
        for _attempt in range(2):
            try:
                s.wait_for(lambda: dialog not in s.windows(), "the print dialog to close",
                           timeout=5)
                break
            except StepFailed:
                s.key("Return")
        s.wait_for(lambda: os.path.exists(pdf_path) and os.path.getsize(pdf_path) > 0,
                   "the printed file %s" % pdf_path, timeout=30)

    def pdf_lines(self, pdf_path):
        text = subprocess.run(["pdftotext", "-layout", pdf_path, "-"], stdout=subprocess.PIPE,
                              check=True, text=True).stdout
        return [normalise(line) for line in text.splitlines() if line.strip()]

    def pdf_pages(self, pdf_path):
        info = subprocess.run(["pdfinfo", pdf_path], stdout=subprocess.PIPE, check=True,
                              text=True).stdout
        match = re.search(r"^Pages:\s+(\d+)", info, re.M)
        return int(match.group(1)) if match else 0

    def expect_pdf(self, pdf_path, pages, wanted, unwanted=()):
        lines = self.pdf_lines(pdf_path)
        found_pages = self.pdf_pages(pdf_path)
        self.expect(found_pages == pages,
                    "%s has %d pages, expected %d" % (pdf_path, found_pages, pages))
        position = 0
        for pattern in wanted:
            # The wanted lines appear in this order, each matched as a whole line.
            regex = re.compile(pattern)
            for index in range(position, len(lines)):
                if regex.fullmatch(lines[index]):
                    position = index + 1
                    break
            else:
                raise StepFailed("%s: no line %r after line %d; the text is:\n%s" %
                                 (pdf_path, pattern, position, "\n".join(lines)))
        for word in unwanted:
            self.expect(not any(word in line for line in lines),
                        "%s still shows %r" % (pdf_path, word))

    def archive_path(self, program, number):
        """The archive copy of a confirmed invoice: Invoices/<year>/<number>.pdf."""
        return os.path.join(program.folder, "Invoices", str(datetime.date.today().year),
                            "%s.pdf" % number)

    def journal(self, program):
        """The records of Invoices/journal.csv, read with a CSV reader."""
        data = program.read(os.path.join("Invoices", "journal.csv"))
        self.expect(data is not None, "no Invoices/journal.csv")
        self.expect(data.endswith(b"\r\n"), "the journal does not end with CR LF")
        self.expect(data.startswith(b"\xef\xbb\xbf"), "the journal has no UTF-8 byte order mark")
        return list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline="")))

    def expect_journal_line(self, record, number, fields):
        """A journal record: the number, the day printed (ISO 8601), then the given fields and
        the archive file's name."""
        days = {datetime.date.today(), datetime.date.today() - datetime.timedelta(days=1)}
        year = datetime.date.today().year
        self.expect(record[0] == number and record[1] in {d.isoformat() for d in days} and
                    record[2:] == fields + ["%d/%s.pdf" % (year, number)],
                    "journal line %r, expected %s, a date, %r" % (record, number, fields))

    def close_box_ends_program(self, program, title):
        """Closes a window with its close box and checks that the whole program ends, having
        written nothing."""
        s = self.session
        window = s.wait_window(title, program.pid)
        before = program.snapshot()
        s.close_window(window)
        code = program.wait_exit(s, "the program to end after closing '%s'" % title)
        self.expect(code == 0, "the program ended with code %d after closing '%s'" % (code, title))
        self.expect(not s.windows(pid=program.pid), "windows left after closing '%s'" % title)
        self.expect(program.snapshot() == before, "files changed while closing '%s'" % title)

    @staticmethod
    def day_of_year():
        return datetime.date.today().timetuple().tm_yday

    @staticmethod
    def short_dates():
        # The locale's short date, as the invoice prints it (en_US: month/day/two-digit year).
        days = {datetime.date.today(), datetime.date.today() - datetime.timedelta(days=1)}
        return "|".join(re.escape("%d/%d/%02d" % (d.month, d.day, d.year % 100)) for d in days)

    # ---- the road ----

    def run(self):
        self.session = XSession(self.workdir)
        log("X display %s" % self.session.display)
        self.main_road()
        self.german_road()
        self.damaged_options_road()
        self.close_boxes()
        self.print_queue_road()
        self.dark_theme()

    def main_road(self):
        s = self.session
        day = self.day_of_year()
        self.begin("first run: the main menu")
        program = self.start("road", "road")
        splash = s.wait_window(SPLASH, program.pid)
        s.focus(splash)
        s.wait_for(lambda: os.path.isdir(os.path.join(program.folder, "Backup")),
                   "the Backup folder")

        self.begin("Continue on the first run opens the setup window")
        s.key("space")
        setup = s.wait_window(SETUP, program.pid)
        s.focus(setup)
        self.expect(not s.windows("^" + SPLASH + "$"), "the main menu is still shown")

        self.begin("setup: business identity")
        self.type_boxes(BUSINESS)

        self.begin("setup: labor calculated at a rate")
        s.click(setup, *SETUP_OPTIONS_TAB)
        self.setup_subtab(setup, "Labor Charges")
        s.click(setup, *SETUP_OPT_CAL)
        self.replace_text(setup, SETUP_TXT_RATE, "45.50")

        self.begin("setup: tax material and labor at 6.25 %")
        self.setup_subtab(setup, "Sales Tax")
        s.click(setup, *SETUP_OPT_ALL)
        self.replace_text(setup, SETUP_CBO_RATE, "6.25")
        # The focus goes back to the option; the wheel over the rate's box changes nothing.
        s.click(setup, *SETUP_OPT_ALL)
        s.wheel(setup, *SETUP_CBO_RATE, notches=-1)
        s.wheel(setup, *SETUP_CBO_RATE, notches=2)

        self.begin("setup: every add-on preselected")
        self.setup_subtab(setup, "Invoice Options")
        for point in SETUP_CHECKS:
            s.click(setup, *point)

        self.begin("setup: 1.5 % discount if paid in 1 day, typed and kept as typed")
        self.setup_subtab(setup, "Discounts")
        self.replace_text(setup, SETUP_CBO_DISCOUNT, "1.5")
        self.replace_text(setup, SETUP_CBO_DAYS, "1")
        # Back in the discount box, a notch over the days box leaves its "1".
        s.click(setup, *SETUP_CBO_DISCOUNT)
        s.key("End")
        s.wheel(setup, *SETUP_CBO_DAYS, notches=1)

        self.begin("setup: remittance slip, no colour")
        self.setup_subtab(setup, "Printing")
        s.click(setup, *SETUP_OPT_PLAIN)
        s.click(setup, *SETUP_OPT_RETURN)
        s.click(setup, *SETUP_CK_COLOR)

        self.begin("setup: save and return to the menu")
        s.key("alt+s")
        splash = s.wait_window(SPLASH, program.pid)
        s.wait_no_window(SETUP)
        self.expect(program.read("MyBusinessData.txt") == EXPECTED_BUSINESS_FILE,
                    "MyBusinessData.txt holds %r" % program.read("MyBusinessData.txt"))
        self.expect(program.read("FreeInfo.txt") == EXPECTED_OPTIONS_FILE,
                    "FreeInfo.txt holds %r" % program.read("FreeInfo.txt"))

        self.begin("the item catalogue another program wrote")
        with open(os.path.join(program.folder, "OLInventoriedItems.txt"), "wb") as f:
            for description in CATALOGUE:
                f.write(description.encode("ascii").ljust(104, b" "))

        self.begin("Continue opens the customer window")
        s.focus(splash)
        s.key("space")
        customer = s.wait_window(CUSTOMER, program.pid)
        s.focus(customer)

        self.begin("customer entry, then Continue to the invoice")
        self.type_boxes(CUSTOMER_1)
        s.key("alt+c")
        invoice = s.wait_window(INVOICE, program.pid)
        s.focus(invoice)
        counter = "%d,1\r\n" % day
        s.wait_for(lambda: program.read("InvoiceCounter.txt") == counter.encode(),
                   "InvoiceCounter.txt to hold %r" % counter)

        self.begin("invoice: reference, Start Invoice and three typed lines")
        s.type("PO-7731")
        # A button's access key clicks it a moment later (an animated click); the mouse
        # clicks at once, so the keys that follow reach the line entry.
        s.click(invoice, *INVOICE_START)
        for description, quantity, price in LINES_1[:-1]:
            s.type(description)
            s.key("Tab")
            if description == LINES_1[0][0]:
                # The wheel over the item box, the focus in the quantity: the description
                # stays and the quantity's digits land where the focus is.
                s.wheel(invoice, *INVOICE_DESCRIPTION, notches=1)
            s.type(quantity)
            s.key("Tab")
            if description == LINES_1[0][0]:
                # A slash is no part of a price: the box keeps every key and the post refuses
                # the whole text with the reason beside the box (never $999.00); the text stays
                # selected, so the price typed next replaces it.
                s.type("9/99")
                s.key("Return")
                time.sleep(0.5)
                shown = normalise(s.read_text("root", scale=2))
                self.expect("Not an amount" in shown,
                            "no refusal shown for the price 9/99: %r" % shown)
            s.type(price)
            s.key("Return")

        self.begin("invoice: Escape and Alt+F4 ask before discarding the lines; No keeps them")
        s.key("Escape")
        self.expect_message(NAME, "Discard this invoice?", program.pid)
        s.key("alt+n")
        s.wait_no_window(NAME)
        s.focus(invoice)
        s.key("alt+F4")
        self.expect_message(NAME, "Discard this invoice?", program.pid)
        s.key("Return")  # No is the default
        s.wait_no_window(NAME)
        s.focus(invoice)
        time.sleep(0.3)
        self.expect(program.running() and s.windows("^" + re.escape(INVOICE) + "$", program.pid),
                    "answering No closed the invoice window")
        s.click(invoice, *INVOICE_DESCRIPTION)  # the description box, for the next steps

        self.begin("invoice: Escape closes the open item list and keeps the invoice")
        before = set(s.windows(pid=program.pid))
        s.key("alt+Down")  # the focus is back in the description box
        s.wait_for(lambda: set(s.windows(pid=program.pid)) - before, "the item list")
        s.key("Escape")
        s.wait_for(lambda: set(s.windows(pid=program.pid)) <= before, "the item list to close")
        time.sleep(0.5)  # a window closing would have begun by now
        self.expect(program.running(), "the program ended")
        self.expect(s.windows("^" + re.escape(INVOICE) + "$", program.pid),
                    "Escape on the open item list closed the invoice window")
        self.expect(not s.windows("^" + re.escape(SPLASH) + "$", program.pid),
                    "Escape on the open item list returned to the main menu")

        self.begin("invoice: the fourth line picked from the item list with Enter")
        s.key("alt+Down")
        s.wait_for(lambda: set(s.windows(pid=program.pid)) - before, "the item list")
        s.key("Home", "Return")  # picks the first entry; the focus moves on to the quantity
        s.wait_for(lambda: set(s.windows(pid=program.pid)) <= before, "the item list to close")
        _description, quantity, price = LINES_1[-1]
        s.type(quantity)
        s.key("Tab")
        s.type(price)
        s.key("Return")

        self.begin("invoice: delete line 2 through the grid's context menu")
        before = set(s.windows(pid=program.pid))
        s.click(invoice, *INVOICE_GRID_ROW[2], button=3)
        s.wait_for(lambda: set(s.windows(pid=program.pid)) - before, "the context menu")
        s.key("Down", "Return")
        self.expect_message("Item Deletion", "Delete item Box of nails from Invoice?",
                            program.pid)
        s.key("alt+y")
        s.wait_no_window("Item Deletion")
        s.focus(invoice)

        self.begin("invoice: Items Complete, Continue with every add-on")
        s.click(invoice, *INVOICE_ITEMS_COMPLETE)
        s.key("space")  # the focus is on "Continue"

        self.begin("invoice: labor 2.5 hours at the rate, Calculate, Enter")
        s.type("2.5")
        s.click(invoice, *INVOICE_CALCULATE)
        s.key("space")  # the focus is on "Enter"

        self.begin("invoice: shipping 12, a credit of 5")
        s.type("12")
        s.key("Tab")
        s.type("-5")
        s.key("Tab")  # leaves the charge box; the focus goes to "&Print"

        self.begin("invoice: Cancel in the print dialog returns to the invoice")
        s.key("alt+p")
        dialog = s.wait_window(PRINT_DIALOG)
        s.focus(dialog)
        s.key("Escape")
        s.wait_no_window(PRINT_DIALOG)
        s.focus(invoice)
        time.sleep(0.5)
        self.expect(not s.windows("^Printing Confirmation$", program.pid),
                    "a cancelled print asked for its confirmation")
        self.expect(not s.windows("^" + re.escape(SPLASH) + "$", program.pid),
                    "a cancelled print returned to the main menu")
        self.expect(program.read("InvoiceCounter.txt") == ("%d,1\r\n" % day).encode(),
                    "a cancelled print moved the counter")

        self.begin("invoice: Print to a PDF file through the print dialog")
        pdf1 = os.path.join(self.workdir, "invoice-1.pdf")
        self.print_to_pdf(pdf1)
        self.expect_message("Printing Confirmation", "Was the Invoice Printed Correctly",
                            program.pid)
        s.key("alt+y")
        splash = s.wait_window(SPLASH, program.pid)
        s.wait_no_window(INVOICE)

        self.begin("checking the three files and the printed invoice")
        counter = "%d,2\r\n" % day
        s.wait_for(lambda: program.read("InvoiceCounter.txt") == counter.encode(),
                   "InvoiceCounter.txt to hold %r" % counter)
        self.expect(program.read("MyBusinessData.txt") == EXPECTED_BUSINESS_FILE,
                    "MyBusinessData.txt changed")
        self.expect(program.read("FreeInfo.txt") == EXPECTED_OPTIONS_FILE, "FreeInfo.txt changed")
        self.expect_pdf(pdf1, 1, [
            r"Hartwell Tools, Ltd",
            r"12 Mill Lane",
            r"Suite 4 INVOICE",
            r"Date (%s)" % self.short_dates(),
            r"Springfield, IL\. 62704",
            r"Telephone: 217-555-0101 INVOICE NO: Inv# %d-1" % day,
            r"217-555-0102 Reference: PO-7731",
            r"Acct: 217-555-0199",
            r"Page 1",
            r"Ada Quill",
            r"88 Harbor Road",
            r"Apt 2B",
            r"Shelbyville, IL 62565",
            r"Detach Here and Return Top Section",
            r"QTY DESCRIPTION PRICE TOTAL",
            r"2 Claw hammer \$14\.95 \$29\.90",
            r"1 Tape measure 25 ft \$9\.99 \$9\.99",
            r"4 Work gloves \$6\.50 \$26\.00",
            r"ITEM SUB-TOTAL \$65\.89",
            r"LABOR \$113\.75",
            r"SHIPPING CHARGE \$12\.00",
            r"CREDIT ISSUED \(\$5\.00\)",  # the locale's negative currency form
            r"TAX \$11\.23",
            r"Deduct a Discount of \$0\.99 if Paid in 1 days \$197\.87",
            r"Thank you for your Business",
        ], unwanted=["Box of nails", "$12.60"])

        self.begin("the archive copy of the first invoice and its journal line")
        archive1 = self.archive_path(program, "%d-1" % day)
        s.wait_for(lambda: os.path.exists(archive1), "the archive copy %s" % archive1)
        self.expect_pdf(archive1, 1, [
            r"Hartwell Tools, Ltd",
            r"Telephone: 217-555-0101 INVOICE NO: Inv# %d-1" % day,
            r"Ada Quill",
            r"2 Claw hammer \$14\.95 \$29\.90",
            r"4 Work gloves \$6\.50 \$26\.00",
            r"CREDIT ISSUED \(\$5\.00\)",
            r"Deduct a Discount of \$0\.99 if Paid in 1 days \$197\.87",
        ], unwanted=["Box of nails"])
        journal = self.journal(program)
        self.expect(journal[0] == ["Number", "Date", "Customer", "Reference", "Sub-total", "Tax",
                                   "Labor", "Shipping", "Miscellaneous", "Total", "Discount",
                                   "PDF file"], "journal header %r" % journal[0])
        self.expect(len(journal) == 2, "the journal holds %d records" % len(journal))
        self.expect_journal_line(journal[1], "%d-1" % day, [
            "Ada Quill", "PO-7731", "65.89", "11.23", "113.75", "12.00", "-5.00", "197.87",
            "0.99"])

        self.begin("second copy: refused with its message, the first copy untouched")
        files = program.snapshot()
        second = self.start("road", "second-copy")
        self.expect_message(NAME, TITLE + " is already Running!", second.pid)
        self.expect(len(s.windows(pid=second.pid)) == 1, "the second copy shows more than its "
                    "message")
        s.key("Return")
        code = second.wait_exit(s, "the second copy to end")
        self.expect(code == 0, "the second copy ended with code %d" % code)
        self.expect(program.running(), "the first copy ended")
        self.expect(program.snapshot() == files, "the second copy changed files")
        s.wait_window(SPLASH, program.pid)

        self.begin("second invoice the same day, its customer picked from the remembered ones")
        # The customer is remembered in the invoice store; customers.csv is no longer written.
        self.expect(program.read(os.path.join("Invoices", "customers.csv")) is None,
                    "Invoices/customers.csv was written")
        splash = s.wait_window(SPLASH, program.pid)
        s.focus(splash)
        s.key("space")
        customer = s.wait_window(CUSTOMER, program.pid)
        s.focus(customer)
        s.type("quil")
        s.key("Down")
        s.key("Return")
        s.key("alt+c")
        invoice = s.wait_window(INVOICE, program.pid)
        s.focus(invoice)
        s.click(invoice, *INVOICE_START)
        s.type("Padlock")
        s.key("Tab")
        s.type("1")
        s.key("Tab")
        s.type("8")
        s.key("Return")
        s.click(invoice, *INVOICE_ITEMS_COMPLETE)
        s.click(invoice, *INVOICE_CLEAR_ALL)
        s.click(invoice, *INVOICE_OPTIONS_CONTINUE)
        pdf2 = os.path.join(self.workdir, "invoice-2.pdf")
        self.print_to_pdf(pdf2)
        self.expect_message("Printing Confirmation", "Was the Invoice Printed Correctly",
                            program.pid)
        s.key("alt+y")
        s.wait_window(SPLASH, program.pid)
        counter = "%d,3\r\n" % day
        s.wait_for(lambda: program.read("InvoiceCounter.txt") == counter.encode(),
                   "InvoiceCounter.txt to hold %r" % counter)
        self.expect_pdf(pdf2, 1, [
            r"Telephone: 217-555-0101 INVOICE NO: Inv# %d-2" % day,
            r"Ada Quill",
            r"88 Harbor Road",
            r"Shelbyville, IL 62565",
            r"1 Padlock \$8\.00 \$8\.00",
            r"ITEM SUB-TOTAL \$8\.00",
            r"TAX \$0\.50",
            r"Thank you for your Business \$8\.50",
        ], unwanted=["Claw hammer", "LABOR", "Deduct a Discount"])
        self.expect_pdf(self.archive_path(program, "%d-2" % day), 1, [
            r"Telephone: 217-555-0101 INVOICE NO: Inv# %d-2" % day,
            r"Ada Quill",
            r"Thank you for your Business \$8\.50",
        ], unwanted=["Claw hammer"])
        journal = self.journal(program)
        self.expect(len(journal) == 3, "the journal holds %d records" % len(journal))
        self.expect_journal_line(journal[1], "%d-1" % day, [
            "Ada Quill", "PO-7731", "65.89", "11.23", "113.75", "12.00", "-5.00", "197.87",
            "0.99"])
        self.expect_journal_line(journal[2], "%d-2" % day, [
            "Ada Quill", "", "8.00", "0.50", "0.00", "0.00", "0.00", "8.50", "0.00"])
        self.begin("Printed Invoices: find the first invoice by searching, open it, mail it")
        splash = s.wait_window(SPLASH, program.pid)
        s.focus(splash)
        s.click(splash, *SPLASH_MENU_FILES)
        time.sleep(0.3)
        s.key("i")  # "Printed &Invoices"
        invoices = s.wait_window(PRINTED_INVOICES, program.pid)
        s.focus(invoices)
        s.type("po-77")
        s.key("alt+i")  # to the table, the one invoice found chosen
        s.key("Return")
        opener = os.path.join(self.standins, "xdg-open.calls")
        archive1 = os.path.realpath(self.archive_path(program, "%d-1" % day))
        s.wait_for(lambda: os.path.exists(opener), "the PDF handed to the desktop's opener")
        with open(opener, "rb") as f:
            calls = f.read().decode("utf-8").splitlines()
        self.expect(calls == ["file://%s\0" % archive1] or calls == ["%s\0" % archive1],
                    "the opener got %r, expected %s" % (calls, archive1))
        s.key("alt+e")
        mailer = os.path.join(self.standins, "xdg-email.calls")
        s.wait_for(lambda: os.path.exists(mailer), "the PDF handed to the mail client")
        with open(mailer, "rb") as f:
            calls = f.read().decode("utf-8").splitlines()
        expected = "\0".join(["--subject", "Invoice %d-1" % day, "--attach", archive1]) + "\0"
        self.expect(calls == [expected], "the mail client got %r, expected %r" % (calls, expected))
        time.sleep(0.5)
        self.expect(not s.windows("^" + re.escape(NAME) + "$", program.pid), "a message after the mail")
        s.key("Escape")
        s.wait_window(SPLASH, program.pid)

        self.begin("About, then its close box ends the program")
        splash = s.wait_window(SPLASH, program.pid)
        s.focus(splash)
        s.click(splash, *SPLASH_MENU_ABOUT)
        s.wait_window(ABOUT, program.pid)
        self.close_box_ends_program(program, ABOUT)

        self.begin("the invoice store after the end: both invoices whole, the customer once")
        store = sqlite3.connect(os.path.join(program.folder, "Invoices", "invoices.sqlite"))
        rows = store.execute("SELECT number, state, customer_name, grand_total FROM invoice "
                             "ORDER BY id").fetchall()
        self.expect([r[:3] for r in rows] == [("%d-1" % day, "kept", CUSTOMER_1[0]),
                                              ("%d-2" % day, "kept", "Ada Quill")],
                    "the store holds %r" % rows)
        self.expect(rows[1][3] == 85000, "the second total is stored as %r" % (rows[1][3],))
        customers = store.execute("SELECT name, street, po, city, st, zip, tel, last_used "
                                  "FROM customer").fetchall()
        self.expect(customers == [tuple(CUSTOMER_1 + [datetime.date.today().isoformat()])],
                    "the store's customers: %r" % customers)
        self.expect(store.execute("PRAGMA integrity_check").fetchone()[0] == "ok",
                    "the store is not whole")
        store.close()
        self.expect(os.path.isfile(os.path.join(program.folder, "Backup", "Invoices",
                                                "invoices.sqlite")),
                    "no backup copy of the store")

    def german_road(self):
        """Under de_DE: a price typed as a German writes it, a quantity pasted."""
        s = self.session
        day = self.day_of_year()
        self.begin("de_DE: the road's settings in a new folder, the program in German")
        folder = os.path.join(self.workdir, "german")
        os.makedirs(folder)
        for file in ["MyBusinessData.txt", "FreeInfo.txt", "InvoiceCounter.txt"]:
            shutil.copy2(os.path.join(self.workdir, "road", file), folder)
        if self.einvoice_check:
            # The German business sends Factur-X e-invoices.
            with open(os.path.join(folder, "BusinessDetails.ini"), "w", encoding="utf-8") as f:
                f.write("[Seller]\nCountry=DE\nVatId=DE123456789\nContactName=Grete Müller\n"
                        "ContactPhone=+49 30 1234567\nContactEmail=grete@example.de\n"
                        "[Payment]\nIban=DE89370400440532013000\nTermsDays=14\n"
                        "[EInvoice]\nFormat=Factur-X\n")
        german = dict(self.env_extra, LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8")
        program = Program(self.session, folder, self.binary, "german", german)
        self.programs.append(program)
        s.focus(s.wait_window(SPLASH, program.pid))
        s.key("space")
        s.focus(s.wait_window(CUSTOMER, program.pid))
        s.type("Kunde Berlin")
        s.key("alt+c")
        invoice = s.focus(s.wait_window(INVOICE, program.pid))

        self.begin("de_DE: the quantity 1.000 cut from the reference box, to be pasted")
        s.type("1.000")
        s.key("shift+Home", "ctrl+x")
        s.type("PO-DE")

        self.begin("de_DE: a line of 1.000 pasted (Shift+Insert) at 1.234,50 typed")
        s.click(invoice, *INVOICE_START)
        s.type("Drehbank")
        s.key("Tab", "shift+Insert", "Tab")
        s.type("1.234,50")
        s.key("Return")
        s.click(invoice, *INVOICE_ITEMS_COMPLETE)
        s.click(invoice, *INVOICE_CLEAR_ALL)
        s.click(invoice, *INVOICE_OPTIONS_CONTINUE)
        pdf = os.path.join(self.workdir, "invoice-de.pdf")
        self.print_to_pdf(pdf)
        self.expect_message("Printing Confirmation", "Was the Invoice Printed Correctly",
                            program.pid)
        s.key("alt+y")
        s.wait_window(SPLASH, program.pid)

        self.begin("de_DE: the printed line, its total and the journal's exact amounts")
        euro = r"\s?€"
        # With the seller's VAT details the tax line names its rate.
        tax = (r"VAT 6,25 %% of 1\.234\.500,00%s 77\.156,25%s" % (euro, euro)
               if self.einvoice_check else r"TAX 77\.156,25%s" % euro)
        self.expect_pdf(pdf, 1, [
            r"Telephone: 217-555-0101 INVOICE NO: Inv# %d-3" % day,
            r"Kunde Berlin",
            r"1\.000 Drehbank 1\.234,50%s 1\.234\.500,00%s" % (euro, euro),
            r"ITEM SUB-TOTAL 1\.234\.500,00%s" % euro,
            tax,
            r"Thank you for your Business 1\.311\.656,25%s" % euro,
        ], unwanted=["1,23 ", "1.23 "])
        if self.einvoice_check:
            self.begin("de_DE: the printed file and the archive copy are Factur-X e-invoices")
            archive = self.archive_path(program, "%d-3" % day)
            with open(pdf, "rb") as printed, open(archive, "rb") as kept:
                self.expect(printed.read() == kept.read(),
                            "the printed file is not the e-invoice kept in the archive")
            check = subprocess.run([self.einvoice_check, pdf], capture_output=True, text=True)
            self.expect(check.returncode == 0, "the check kit refused the e-invoice:\n" +
                        check.stdout + check.stderr)
        journal = self.journal(program)
        self.expect_journal_line(journal[-1], "%d-3" % day, [
            "Kunde Berlin", "PO-DE", "1234500.00", "77156.25", "0.00", "0.00", "0.00",
            "1311656.25", "0.00"])
        self.expect(program.read("FreeInfo.txt") == EXPECTED_OPTIONS_FILE, "FreeInfo.txt changed")
        s.focus(s.wait_window(SPLASH, program.pid))
        s.key("alt+F4")
        program.wait_exit(s, "the German program to end")

    def damaged_options_road(self):
        """A FreeInfo.txt that cannot be read whole is named, set aside, and the setup window
        opens on the first-run entries; the invoice options are saved anew."""
        s = self.session
        self.begin("damaged FreeInfo.txt: named at start-up and set aside")
        folder = os.path.join(self.workdir, "damaged")
        os.makedirs(folder)
        shutil.copy2(os.path.join(self.workdir, "road", "MyBusinessData.txt"), folder)
        damaged = b'#TRUE#,#FALSE#,"6.25\r\n'
        with open(os.path.join(folder, "FreeInfo.txt"), "wb") as f:
            f.write(damaged)
        program = self.start("damaged", "damaged")
        self.expect_message(TITLE, "could not be read", program.pid)
        s.key("Return")
        s.wait_no_window(TITLE)
        setup = s.focus(s.wait_window(SETUP, program.pid))
        self.expect(not s.windows("^" + re.escape(SPLASH) + "$", program.pid),
                    "the main menu is shown beside the setup window")
        self.expect(program.read("FreeInfo.txt.damaged") == damaged,
                    "FreeInfo.txt.damaged holds %r" % program.read("FreeInfo.txt.damaged"))
        self.expect(not os.path.exists(os.path.join(folder, "FreeInfo.txt")),
                    "first-run entries were written over the damaged file")

        self.begin("damaged FreeInfo.txt: saved anew from the setup window")
        s.key("alt+s")
        s.focus(s.wait_window(SPLASH, program.pid))
        s.wait_no_window(SETUP)
        self.expect(program.read("FreeInfo.txt") == DEFAULT_OPTIONS_FILE,
                    "FreeInfo.txt holds %r" % program.read("FreeInfo.txt"))
        s.key("alt+F4")
        program.wait_exit(s, "the program to end")

    def close_boxes(self):
        s = self.session
        road = os.path.join(self.workdir, "road")
        settings = ["MyBusinessData.txt", "FreeInfo.txt", "InvoiceCounter.txt"]

        def with_settings(name):
            folder = os.path.join(self.workdir, name)
            os.makedirs(folder)
            for file in settings:
                shutil.copy2(os.path.join(road, file), folder)
            return self.start(name, name)

        self.begin("close box of the main menu ends the program")
        program = with_settings("close-splash")
        self.close_box_ends_program(program, SPLASH)

        self.begin("close box of the setup window ends the program (first run)")
        program = self.start("close-setup", "close-setup")
        s.focus(s.wait_window(SPLASH, program.pid))
        s.key("space")
        self.close_box_ends_program(program, SETUP)
        self.expect(not os.path.exists(os.path.join(program.folder, "MyBusinessData.txt")),
                    "closing the setup window saved the business data")

        self.begin("close box of the customer window ends the program")
        program = with_settings("close-customer")
        s.focus(s.wait_window(SPLASH, program.pid))
        s.key("space")
        s.focus(s.wait_window(CUSTOMER, program.pid))
        s.type("Nobody")
        self.close_box_ends_program(program, CUSTOMER)

        self.begin("close box of the invoice window ends the program, the number unused")
        program = with_settings("close-invoice")
        s.focus(s.wait_window(SPLASH, program.pid))
        s.key("space")
        s.focus(s.wait_window(CUSTOMER, program.pid))
        s.key("alt+c")
        invoice = s.focus(s.wait_window(INVOICE, program.pid))
        s.click(invoice, *INVOICE_START)
        self.close_box_ends_program(program, INVOICE)
        self.expect(program.read("InvoiceCounter.txt") == ("%d,3\r\n" % self.day_of_year())
                    .encode(), "the counter moved")

        self.begin("close box of an invoice with a line asks, Yes ends the program")
        program = with_settings("close-invoice-line")
        s.focus(s.wait_window(SPLASH, program.pid))
        s.key("space")
        s.focus(s.wait_window(CUSTOMER, program.pid))
        s.key("alt+c")
        invoice = s.focus(s.wait_window(INVOICE, program.pid))
        s.click(invoice, *INVOICE_START)
        s.type("Padlock")
        s.key("Tab")
        s.type("1")
        s.key("Tab")
        s.type("8")
        s.key("Return")
        before = program.snapshot()
        s.close_window(invoice)
        self.expect_message(NAME, "Discard this invoice?", program.pid)
        s.key("alt+y")
        code = program.wait_exit(s, "the program to end after Yes")
        self.expect(code == 0, "the program ended with code %d" % code)
        self.expect(program.snapshot() == before, "files changed while closing the invoice")

    def dark_theme(self):
        """The invoice window under a dark desktop theme: the text typed into its entry boxes
        stands out from their background by at least 4.5 to 1."""
        s = self.session
        road = os.path.join(self.workdir, "road")
        self.begin("dark desktop theme: the invoice's entry boxes are readable")
        folder = os.path.join(self.workdir, "dark")
        os.makedirs(folder)
        for file in ["MyBusinessData.txt", "FreeInfo.txt", "InvoiceCounter.txt"]:
            shutil.copy2(os.path.join(road, file), folder)
        env = dict(self.env_extra, QT_QPA_PLATFORMTHEME="gtk3", GTK_THEME="Adwaita:dark")
        program = Program(self.session, folder, self.binary, "dark", env)
        self.programs.append(program)
        s.focus(s.wait_window(SPLASH, program.pid))
        s.key("space")
        s.focus(s.wait_window(CUSTOMER, program.pid))
        s.key("alt+c")
        invoice = s.focus(s.wait_window(INVOICE, program.pid))
        s.click(invoice, *INVOICE_START)
        s.type("MMMMMMMMMMMM")
        s.key("Tab")
        s.type("8888888")
        s.click(invoice, 20, 30)  # away from the boxes: no caret, no focus frame on them
        time.sleep(0.5)
        shot = os.path.join(self.workdir, "dark-invoice.png")
        self.expect(s.screenshot(shot, invoice), "no screenshot of the invoice window")
        for name, area in [("description", INVOICE_DESCRIPTION_TEXT),
                           ("quantity", INVOICE_QUANTITY_TEXT)]:
            back, text = s.text_colours(shot, area)
            self.expect(luminance(back) < 0.2,
                        "the %s box is not dark (%s): the dark theme did not reach the program"
                        % (name, back))
            ratio = contrast(back, text)
            log("dark theme: %s box %s on %s, %.2f:1" % (name, text, back, ratio))
            self.expect(ratio >= 4.5, "the %s box draws %s on %s, contrast %.2f:1" %
                        (name, text, back, ratio))
        program.stop()

    def pdf_pages_and_words(self, pdf_path):
        """The page sizes (points) and the words with their boxes, from pdftotext -bbox."""
        xml = subprocess.run(["pdftotext", "-bbox", pdf_path, "-"], stdout=subprocess.PIPE,
                             check=True, text=True).stdout
        sizes = [(float(w), float(h)) for w, h in
                 re.findall(r'<page width="([\d.]+)" height="([\d.]+)"', xml)]
        words = [(float(a), float(b), float(c), float(d), text) for a, b, c, d, text in
                 re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                            r'yMax="([\d.]+)">([^<]*)</word>', xml)]
        return sizes, words

    def expect_sheet(self, pdf_path, pages, paper, printable):
        """Every page on the paper, every word inside the printable area (points from the
        paper's top left)."""
        sizes, words = self.pdf_pages_and_words(pdf_path)
        self.expect(len(sizes) == pages, "%s has %d pages, expected %d" %
                    (pdf_path, len(sizes), pages))
        for size in sizes:
            self.expect(abs(size[0] - paper[0]) < 1 and abs(size[1] - paper[1]) < 1,
                        "%s: a page of %r, expected %r" % (pdf_path, size, paper))
        left, top, right, bottom = printable
        outside = [w for w in words if w[0] < left or w[1] < top or w[2] > right or w[3] > bottom]
        self.expect(words and not outside, "%s: words outside the printable area %r: %r" %
                    (pdf_path, printable, outside[:10]))

    def print_queue_road(self):
        """An invoice of two pages printed once on a CUPS queue of a private scheduler, a PDF
        printer whose default paper is A4 and whose default page range is the first page only;
        skipped where no private scheduler can start."""
        self.begin("a private print scheduler with an A4 queue that prints page 1 by default")
        # Run as root, the scheduler's filters run as lp, which must reach its folder.
        os.chmod(self.workdir, 0o755)
        cups = PrivateCups(os.path.join(self.workdir, "cups"))
        reason = cups.start()
        if reason:
            log("skipped the print queue road: " + reason)
            return
        try:
            output = cups.add_pdf_queue("office", ["PageSize=A4", "page-ranges-default=1"])
            subprocess.run(["lpadmin", "-h", cups.socket, "-d", "office"], check=True,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            self.print_on_queue(cups, output)
        finally:
            cups.stop()

    def print_on_queue(self, cups, output):
        s = self.session
        road = os.path.join(self.workdir, "road")
        folder = os.path.join(self.workdir, "queue")
        os.makedirs(folder)
        for file in ["MyBusinessData.txt", "FreeInfo.txt", "InvoiceCounter.txt"]:
            shutil.copy2(os.path.join(road, file), folder)
        env = dict(self.env_extra)
        env.update(cups.env)
        program = Program(self.session, folder, self.binary, "queue", env)
        self.programs.append(program)
        day = self.day_of_year()

        self.begin("queue: an invoice of 27 lines, the totals on page 2")
        s.focus(s.wait_window(SPLASH, program.pid))
        s.key("space")
        s.focus(s.wait_window(CUSTOMER, program.pid))
        s.type("Queue Customer")
        s.key("alt+c")
        invoice = s.focus(s.wait_window(INVOICE, program.pid))
        s.click(invoice, *INVOICE_START)
        for line in range(1, 28):
            s.type("Part %d" % line)
            s.key("Tab")
            s.type("1")
            s.key("Tab")
            s.type("2")
            s.key("Return")
        s.click(invoice, *INVOICE_ITEMS_COMPLETE)
        s.click(invoice, *INVOICE_CLEAR_ALL)
        s.click(invoice, *INVOICE_OPTIONS_CONTINUE)

        self.begin("queue: Print on the queue the dialog offers first")
        s.key("alt+p")
        s.focus(s.wait_window(PRINT_DIALOG, program.pid))
        s.key("Return")
        s.wait_for(lambda: os.path.exists(output) and cups.jobs_done(),
                   "the queue's job in %s" % output, timeout=60)
        self.expect_message("Printing Confirmation", "Was the Invoice Printed Correctly",
                            program.pid)
        s.key("alt+y")
        s.wait_window(SPLASH, program.pid)

        self.begin("queue: both pages on A4, every word inside the printable area")
        a4 = (595, 842)
        printable = (18, 36, 577, 806)  # the PDF printer's printable area on A4
        self.expect_sheet(output, 2, a4, printable)
        self.expect_pdf(output, 2, [
            r"Telephone: 217-555-0101 INVOICE NO: Inv# %d-3" % day,
            r"Queue Customer",
            r"1 Part 1 \$2\.00 \$2\.00",
            r"1 Part 27 \$2\.00 \$2\.00",
            r"ITEM SUB-TOTAL \$54\.00",
        ])
        self.expect_sheet(self.archive_path(program, "%d-3" % day), 2, a4, printable)

        self.begin("queue: its close box ends the program")
        self.close_box_ends_program(program, SPLASH)

    # ---- failure ----

    def keep_evidence(self, error):
        s = self.session
        if s is not None:
            s.screenshot(os.path.join(self.workdir, "failure-screen.png"))
            with open(os.path.join(self.workdir, "failure-windows.txt"), "w") as f:
                for window in s.windows("."):
                    f.write("%d %r\n" % (window, s.window_name(window)))
        with open(os.path.join(self.workdir, "failure.txt"), "w") as f:
            f.write("step: %s\n%s\n" % (self.step, error))
            traceback.print_exc(file=f)

    def shut_down(self):
        for program in self.programs:
            program.stop()
        if self.session is not None:
            self.session.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the built ostrel-lorvex-free")
    parser.add_argument("--keep", action="store_true", help="keep the work folder on success")
    parser.add_argument("--einvoice-check", default="",
                        help="the offline e-invoice check kit; the German invoice is then a "
                             "Factur-X, checked by it")
    args = parser.parse_args()
    missing = tools_missing()
    if missing:
        log("missing tools: %s (scripts/setup.sh installs them)" % " ".join(missing))
        return 1
    binary = os.path.abspath(args.program)
    if not os.access(binary, os.X_OK):
        log("no program at %s" % binary)
        return 1
    workdir = make_workdir("lorvex-e2e-")
    road = Road(binary, workdir)
    if args.einvoice_check and os.access(args.einvoice_check, os.X_OK):
        road.einvoice_check = os.path.abspath(args.einvoice_check)
    started = time.monotonic()
    try:
        road.run()
    except Exception as error:  # every failure keeps its evidence
        road.keep_evidence(error)
        road.shut_down()
        log("FAILED at step '%s': %s" % (road.step, error))
        log("screenshot, program output and logs kept in %s" % workdir)
        return 1
    road.shut_down()
    log("passed in %.1f s" % (time.monotonic() - started))
    if args.keep:
        log("work folder kept in %s" % workdir)
    else:
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
