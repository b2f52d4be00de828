#pragma once
// The program-wide instance of each window. Each accessor answers the open instance, creating
// it (without showing it) when none is open.
class frmSplash;
class frmSetup;
class frmShell;
class frmInvoice;
class frmInvoices;
class frmAbout;

namespace Forms {
frmSplash* Splash();
frmSetup* Setup();
frmShell* Shell();
frmInvoice* Invoice();
frmInvoices* Invoices();
frmAbout* About();
} // namespace Forms
