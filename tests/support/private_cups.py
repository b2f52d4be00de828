"""A private CUPS scheduler for the end-to-end tests.

Runs the system's cupsd in the foreground on a socket of its own inside a temporary folder,
with its own configuration, spool and logs, so that a test can add print queues with the
defaults it needs and read back what each job printed, without touching the machine's own
printing. Queues print to a file (the file: device) through a PDF printer definition from
cups-filters, so a job's output is a PDF file that shows the paper and the pages the queue
produced.
"""

import grp
import os
import pwd
import shutil
import subprocess
import sys
import time

CUPSD = "/usr/sbin/cupsd"
LPADMIN = "/usr/sbin/lpadmin"
SERVER_BIN = "/usr/lib/cups"
DATA_DIR = "/usr/share/cups"
PDF_PRINTER_PPD = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"


def unavailable():
    """Why no private scheduler can run here, or None when it can."""
    for path in (CUPSD, LPADMIN, PDF_PRINTER_PPD, os.path.join(SERVER_BIN, "filter", "pdftopdf")):
        if not os.path.exists(path):
            return "%s is missing (scripts/setup.sh installs cups-daemon and cups-filters)" % path
    return None


class PrivateCups:
    """One scheduler in `folder`; `env` is what a client needs to reach it (CUPS_SERVER).
    Run as root, the scheduler runs its filters as the system's lp user, so the folder's
    parents must let others through."""

    def __init__(self, folder):
        self.folder = folder
        self.socket = os.path.join(folder, "cups.sock")
        self.output = os.path.join(folder, "out")
        self.process = None
        self.env = {"CUPS_SERVER": self.socket}

    def _write(self, name, lines):
        with open(os.path.join(self.folder, name), "w") as f:
            f.write("\n".join(lines) + "\n")

    def start(self, timeout=20.0):
        """Starts the scheduler; answers None, or why it could not start."""
        reason = unavailable()
        if reason:
            return reason
        for sub in ("etc", "etc/ppd", "spool", "spool/tmp", "cache", "state", "log", "out"):
            os.makedirs(os.path.join(self.folder, sub), exist_ok=True)
        # Filters run as the scheduler's user; run as root, that is a user of the system
        # (lp), which must reach the spool and the output folder.
        user = pwd.getpwuid(os.getuid()).pw_name
        group = grp.getgrgid(os.getgid()).gr_name
        if os.getuid() == 0:
            user, group = "lp", "lp"
            for root, dirs, _files in os.walk(self.folder):
                for d in dirs:
                    os.chmod(os.path.join(root, d), 0o777)
            os.chmod(self.folder, 0o755)
        self._write("etc/cupsd.conf", [
            "Listen %s" % self.socket,
            "LogLevel info",
            "Browsing No",
            "DefaultAuthType None",
            "WebInterface No",
            "<Location />", "  Order allow,deny", "  Allow all", "</Location>",
            "<Policy default>", "  <Limit All>", "    Order deny,allow", "  </Limit>",
            "</Policy>",
        ])
        self._write("etc/cups-files.conf", [
            "ServerRoot %s" % os.path.join(self.folder, "etc"),
            "RequestRoot %s" % os.path.join(self.folder, "spool"),
            "TempDir %s" % os.path.join(self.folder, "spool", "tmp"),
            "CacheDir %s" % os.path.join(self.folder, "cache"),
            "StateDir %s" % os.path.join(self.folder, "state"),
            "ServerBin %s" % SERVER_BIN,
            "DataDir %s" % DATA_DIR,
            "AccessLog %s" % os.path.join(self.folder, "log", "access_log"),
            "ErrorLog %s" % os.path.join(self.folder, "log", "error_log"),
            "PageLog %s" % os.path.join(self.folder, "log", "page_log"),
            "Printcap %s" % os.path.join(self.folder, "printcap"),
            "FileDevice Yes",
            "User %s" % user,
            "Group %s" % group,
            "SystemGroup root",
        ])
        log = open(os.path.join(self.folder, "log", "cupsd.out"), "w")
        self.process = subprocess.Popen(
            [CUPSD, "-f", "-c", os.path.join(self.folder, "etc", "cupsd.conf"),
             "-s", os.path.join(self.folder, "etc", "cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            start_new_session=True)
        log.close()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return "cupsd ended with code %d: %s" % (self.process.returncode,
                                                         self.log_tail())
            if os.path.exists(self.socket) and self._ready():
                return None
            time.sleep(0.2)
        self.stop()
        return "cupsd did not answer within %.0f s: %s" % (timeout, self.log_tail())

    def _ready(self):
        return subprocess.run(["lpstat", "-h", self.socket, "-r"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    def log_tail(self):
        texts = []
        for name in ("cupsd.out", "error_log"):
            try:
                with open(os.path.join(self.folder, "log", name)) as f:
                    texts.append(f.read()[-2000:])
            except OSError:
                pass
        return "\n".join(texts).strip()

    def add_pdf_queue(self, name, options):
        """A queue printing to out/<name>.pdf with the PDF printer definition and the given
        defaults ("PageSize=A4", "page-ranges-default=1"); answers the output file."""
        path = os.path.join(self.output, name + ".pdf")
        command = [LPADMIN, "-h", self.socket, "-p", name, "-E", "-v", "file://" + path,
                   "-P", PDF_PRINTER_PPD]
        for option in options:
            command += ["-o", option]
        subprocess.run(command, check=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return path

    def jobs_done(self):
        """True when no job is waiting or printing."""
        result = subprocess.run(["lpstat", "-h", self.socket, "-o"], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        return result.returncode == 0 and not result.stdout.strip()

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def remove(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


def main(argv):
    """private_cups.py FOLDER QUEUE=OPTION,OPTION ... : starts a scheduler in FOLDER with the
    queues, prints "ready SOCKET" (or "unavailable: REASON") and keeps it running until its
    standard input closes. For tests in other languages."""
    folder, queues = argv[0], argv[1:]
    cups = PrivateCups(folder)
    reason = cups.start()
    if reason:
        print("unavailable: " + reason.replace("\n", " "), flush=True)
        return 0
    try:
        for queue in queues:
            name, _, options = queue.partition("=")
            cups.add_pdf_queue(name, [o for o in options.split(",") if o])
        print("ready " + cups.socket, flush=True)
        sys.stdin.read()
    finally:
        cups.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
