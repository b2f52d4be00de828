// The toolkit's floor: a Qt Widgets program that shows one empty window, up to shown and idle.
// Built a second time with LORVEX_BARE_TEXT, it shows one line of text in the window as well,
// which shows what the toolkit's first text (font matching) costs on its own.
#include "bench/IdleProbe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
#ifdef LORVEX_BARE_TEXT
    QLabel text(QStringLiteral("Ostrel Lorvex (Free)"), &window);
    text.move(20, 20);
#endif
    window.show();
    IdleProbe probe(&window);
    return app.exec();
}
