#pragma once
// Program-wide variables shared by the windows and the routines.
#include <QString>

struct BusinessIdentityRecord {
    QString Name;
    QString Address;
    QString POBox;
    QString City;
    QString St;
    QString Zip;
    QString Tel;
    QString Fax;
    QString FEIN;
    friend bool operator==(const BusinessIdentityRecord&, const BusinessIdentityRecord&) = default;
};

// The owner's business identity: filled at start-up, changed only by the setup window's save.
extern BusinessIdentityRecord BusinessIdentity;
// Input errors beep while true. False until the options are loaded.
extern bool SoundAlarm;
// Stored and shown only.
extern bool ShowPrompts;
// The current invoice number, day of the year "-" serial of the day.
extern QString InvoiceNumber;
