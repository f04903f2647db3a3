// The floor for start-up: the least Qt Widgets program that shows a window
// with one line of text, as large as the window it is compared with.
//   vendrel_floor_window [WIDTH HEIGHT]

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Vendrel floor"));
    label.setWindowTitle(QStringLiteral("Vendrel floor"));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 3) {
        label.setFixedSize(arguments[1].toInt(), arguments[2].toInt());
    }
    label.show();
    return QApplication::exec();
}
