// The check for characters that would print as empty boxes, over a table of scripts, with the
// package's own font alone and with the fonts it recommends, each under a private font
// configuration (the machine's fonts stay as they are); and the message that names them.
#include "print/GlyphCheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The font folders of the Debian packages.
const QString Liberation =
    QStringLiteral("/usr/share/fonts/truetype/liberation2");               // fonts-liberation2
const QString NotoCore = QStringLiteral("/usr/share/fonts/truetype/noto"); // and the colour emoji
const QString NotoCjk = QStringLiteral("/usr/share/fonts/opentype/noto");  // fonts-noto-cjk
} // namespace

// The font cases go through probe(), which starts a separate program, because fontconfig takes its
// configuration from the environment of the process that uses it. One text is probed twice, with a
// narrow and a wide set of folders. message() needs no fonts and calls GlyphCheck directly.
class tst_GlyphCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void scripts_data();
    void scripts();
    void message();

private:
    // Runs the probe with only these font folders; answers one line per text.
    QStringList probe(const QStringList& folders, const QStringList& texts);
    // Holds the configurations, the font caches and the child's home, and removes them all when
    // the test object goes.
    QTemporaryDir dir_;
};

void tst_GlyphCheck::initTestCase() {
    QVERIFY(dir_.isValid());
    // A skip in initTestCase skips the whole class, message() included, so a machine without one
    // of the folders reports a skip and not a failure.
    for (const QString& folder : {Liberation, NotoCore, NotoCjk})
        if (!QDir(folder).exists())
            QSKIP(
                qPrintable(folder + QStringLiteral(" is missing (scripts/setup.sh installs it)")));
}

// An empty list means that the probe could not be run. That differs from a list with one empty
// string, which means that the text has no undrawn characters.
QStringList tst_GlyphCheck::probe(const QStringList& folders, const QStringList& texts) {
    // The name depends on the folders alone, so one set of folders shares its configuration and
    // cache between calls, and two sets do not mix.
    const QString name = QString::number(qHash(folders.join(u':')));
    const QString conf = dir_.filePath(name + QStringLiteral(".conf"));
    QFile file(conf);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                                 "\"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n");
    for (const QString& folder : folders)
        xml += QStringLiteral("  <dir>%1</dir>\n").arg(folder);
    // With a cache folder of its own the child does not write into the machine's font cache.
    xml += QStringLiteral("  <cachedir>%1</cachedir>\n</fontconfig>\n")
               .arg(dir_.filePath(name + QStringLiteral(".cache")));
    file.write(xml.toUtf8());
    // Closing flushes the text to disk before the child reads it.
    file.close();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
    // An inherited search path must not bring in another configuration beside the one named above.
    env.remove(QStringLiteral("FONTCONFIG_PATH"));
    // The offscreen platform lets the child start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("HOME"), dir_.path());
    run.setProcessEnvironment(env);
    // The program's path is a macro that must expand to a string literal. The texts go as separate
    // arguments without a shell, so blanks in them need no quoting.
    run.start(QStringLiteral(LORVEX_GLYPH_PROBE), texts);
    // The limit is in milliseconds, two minutes. A program that cannot be started also ends here.
    if (!run.waitForFinished(120000) || run.exitCode() != 0)
        return {};
    QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(u'\n');
    // The output ends with a line break, so the split leaves one empty piece too many: "U+20B9\n"
    // gives "U+20B9" and "". For a text with nothing missing, "\n" gives two empty strings, and
    // one must remain.
    lines.removeLast();
    return lines;
}

void tst_GlyphCheck::scripts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("packageOnly"); // what the package's own font leaves undrawn
    QTest::addColumn<QString>("recommended"); // ... with the fonts it recommends
    QTest::newRow("Latin and the euro") << "Müller & Søn, 12 €"
                                        << ""
                                        << "";
    QTest::newRow("Greek") << "Αθήνα"
                           << ""
                           << "";
    QTest::newRow("Cyrillic") << "Москва"
                              << ""
                              << "";
    QTest::newRow("Hebrew") << "שלום"
                            << ""
                            << "";
    QTest::newRow("Arabic") << "مرحبا"
                            << "U+0645 U+0631 U+062D U+0628 U+0627"
                            << "";
    QTest::newRow("Devanagari, with its vowel signs") << "नमस्ते"
                                                      << "U+0928 U+092E U+0938 U+094D U+0924 U+0947"
                                                      << "";
    // The first letter occurs twice in the word but is listed once, so six characters give five
    // codes.
    QTest::newRow("Thai") << "สวัสดี"
                          << "U+0E2A U+0E27 U+0E31 U+0E14 U+0E35"
                          << "";
    QTest::newRow("Han") << "北京"
                         << "U+5317 U+4EAC"
                         << "";
    QTest::newRow("Katakana") << "カタ"
                              << "U+30AB U+30BF"
                              << "";
    QTest::newRow("Hangul") << "서울"
                            << "U+C11C U+C6B8"
                            << "";
    // The character is a surrogate pair in UTF-16, D83D DCE6, and must be reported as the one code
    // point U+1F4E6.
    QTest::newRow("emoji, beyond the first plane") << "📦 box"
                                                   << "U+1F4E6"
                                                   << "";
    QTest::newRow("the rupee sign") << "₹ 1,200"
                                    << "U+20B9"
                                    << "";
    // It stays undrawn with the recommended fonts too, which shows that the wide probe can still
    // report something.
    QTest::newRow("a character of private use, which no font draws")
        << QString(QChar(0xE000)) << "U+E000"
        << "U+E000";
    QTest::newRow("invisible joiners and selectors") << "a\u200Db\uFE0F\tc"
                                                     << ""
                                                     << "";
    QTest::newRow("each character once") << "北北北"
                                         << "U+5317"
                                         << "";
}

void tst_GlyphCheck::scripts() {
    QFETCH(QString, text);
    QFETCH(QString, packageOnly);
    QFETCH(QString, recommended);
    const QStringList onlyOwn = probe({Liberation}, {text});
    const QStringList withRecommended = probe({Liberation, NotoCore, NotoCjk}, {text});
    // One text gives one line. A failed probe gives no line at all and so fails even where the
    // expected text is empty.
    QCOMPARE(onlyOwn, QStringList{packageOnly});
    QCOMPARE(withRecommended, QStringList{recommended});
}

// One message for all: each box named, each character shown with its code.
void tst_GlyphCheck::message() {
    // The characters are given as whole code points, since 0x1F4E6 does not fit into 16 bits.
    const QList<GlyphCheck::BoxMissing> missing{{QStringLiteral("Customer Name"), {0xC11C, 0xC6B8}},
                                                {QStringLiteral("Description, line 2"), {0x1F4E6}}};
    QCOMPARE(
        GlyphCheck::MessageLines(missing),
        (QStringList{"No installed font can draw these characters: they would print as "
                     "empty boxes.",
                     "Customer Name: 서 (U+C11C), 울 (U+C6B8)", "Description, line 2: 📦 (U+1F4E6)",
                     "Fonts for these scripts (for instance fonts-noto-core, fonts-noto-cjk "
                     "and fonts-noto-color-emoji) draw them."}));
}

// No GUI application is needed in this process, as the fonts are loaded in the child.
QTEST_GUILESS_MAIN(tst_GlyphCheck)
#include "tst_glyphcheck.moc"
