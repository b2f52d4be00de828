#!/usr/bin/env python3
"""Pictures for the README: the windows of the real program under a private X server, the
remembered customers offered in the customer window, and the first page of a printed invoice.

Usage: screenshots.py --program PATH --out FOLDER
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import user_road as road  # noqa: E402
from xsession import XSession, make_workdir, tools_missing  # noqa: E402


def capture(session, window, path):
    """The window with its frame, as the user sees it."""
    time.sleep(0.4)  # let the last key's repaint reach the screen
    session.run("import", "-frame", "-window", str(window), path)
    print("wrote " + path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    missing = tools_missing()
    if missing:
        print("missing tools: " + " ".join(missing), file=sys.stderr)
        return 1
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    workdir = make_workdir("lorvex-shots-")
    r = road.Road(os.path.abspath(args.program), workdir)
    try:
        r.session = s = XSession(workdir, 1024, 768)
        # Payment terms of 30 days: the paper shows its due date, the window its column.
        os.makedirs(os.path.join(workdir, "program"), exist_ok=True)
        with open(os.path.join(workdir, "program", "BusinessDetails.ini"), "w") as f:
            f.write("[Payment]\nTermsDays=30\n")
        p = r.start("program", "program")

        splash = s.focus(s.wait_window(road.SPLASH, p.pid))
        s.key("space")
        setup = s.focus(s.wait_window(road.SETUP, p.pid))
        r.type_boxes(road.BUSINESS)
        s.key("shift+Tab")
        capture(s, setup, os.path.join(out, "setup.png"))
        s.click(setup, *road.SETUP_OPTIONS_TAB)
        r.setup_subtab(setup, "Labor Charges")
        s.click(setup, *road.SETUP_OPT_CAL)
        r.replace_text(setup, road.SETUP_TXT_RATE, "45.50", ("End",) + ("BackSpace",) * 8)
        r.setup_subtab(setup, "Sales Tax")
        s.click(setup, *road.SETUP_OPT_ALL)
        r.replace_text(setup, road.SETUP_CBO_RATE, "6.25")
        r.setup_subtab(setup, "Invoice Options")
        for point in road.SETUP_CHECKS:
            s.click(setup, *point)
        r.setup_subtab(setup, "Discounts")
        r.replace_text(setup, road.SETUP_CBO_DISCOUNT, "1.5")
        r.replace_text(setup, road.SETUP_CBO_DAYS, "10")
        s.key("alt+s")

        splash = s.focus(s.wait_window(road.SPLASH, p.pid))
        capture(s, splash, os.path.join(out, "main-menu.png"))
        s.key("space")
        customer = s.focus(s.wait_window(road.CUSTOMER, p.pid))
        r.type_boxes(road.CUSTOMER_1)
        capture(s, customer, os.path.join(out, "customer.png"))
        s.key("alt+c")

        invoice = s.focus(s.wait_window(road.INVOICE, p.pid))
        s.type("PO-7731")
        s.click(invoice, *road.INVOICE_START)
        for description, quantity, price in [road.LINES_1[0], road.LINES_1[2], road.LINES_1[3]]:
            s.type(description)
            s.key("Tab")
            s.type(quantity)
            s.key("Tab")
            s.type(price)
            s.key("Return")
        s.click(invoice, *road.INVOICE_ITEMS_COMPLETE)
        s.key("space")
        s.type("2.5")
        s.click(invoice, *road.INVOICE_CALCULATE)
        s.key("space")
        s.type("12")
        s.key("Tab")
        s.type("-5")
        s.key("Tab")
        capture(s, invoice, os.path.join(out, "invoice.png"))

        pdf = os.path.join(workdir, "invoice.pdf")
        r.print_to_pdf(pdf)
        s.focus(s.wait_window("Printing Confirmation", p.pid))
        s.key("alt+y")
        splash = s.focus(s.wait_window(road.SPLASH, p.pid))
        page = os.path.join(out, "printed-page")
        subprocess.run(["pdftoppm", "-png", "-r", "60", "-f", "1", "-singlefile", pdf, page],
                       check=True)
        print("wrote " + page + ".png")

        # The customer remembered by the print, offered for a typed part of the name.
        s.key("space")
        customer = s.focus(s.wait_window(road.CUSTOMER, p.pid))
        s.type("ada")
        capture(s, customer, os.path.join(out, "customer-list.png"))
        s.key("Escape")  # closes the list
        s.key("Escape")  # "&Menu"
        splash = s.focus(s.wait_window(road.SPLASH, p.pid))
        s.click(splash, *road.SPLASH_MENU_FILES)
        time.sleep(0.3)
        s.key("i")
        invoices = s.focus(s.wait_window(road.PRINTED_INVOICES, p.pid))
        # A part of the invoice paid: its status, the amount open and the payment listed.
        s.key("alt+p")
        payment = s.focus(s.wait_window("Record Payment", p.pid))
        s.type("100")
        s.key("Tab")
        s.key("Tab")
        s.type("Cheque 1187")
        capture(s, payment, os.path.join(out, "record-payment.png"))
        s.key("Return")
        s.wait_no_window("Record Payment")
        invoices = s.focus(invoices)
        capture(s, invoices, os.path.join(out, "printed-invoices.png"))
        s.key("Escape")
        splash = s.focus(s.wait_window(road.SPLASH, p.pid))

        s.click(splash, *road.SPLASH_MENU_ABOUT)
        about = s.focus(s.wait_window(road.ABOUT, p.pid))
        capture(s, about, os.path.join(out, "about.png"))
        s.close_window(about)
        p.wait_exit(s, "the program to end")
    except Exception as error:
        if r.session is not None:
            r.session.screenshot(os.path.join(workdir, "failure-screen.png"))
        r.shut_down()
        print("screenshots failed: %s (kept in %s)" % (error, workdir), file=sys.stderr)
        return 1
    r.shut_down()
    shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
