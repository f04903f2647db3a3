// The platform layer's pieces on their own: fitting a message into the error
// box, binding mouse handlers to a widget that has other children, and the
// check for the text codec every report needs.

#include "GuiFixture.h"

#include "vendrel/platform/AnsiText.h"
#include "vendrel/platform/ErrorBox.h"
#include "vendrel/platform/Events.h"
#include "vendrel/platform/Exception.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <memory>

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void fittedMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("asItIs");

        const QString tail = QStringLiteral("' is not a valid integer value.");
        QTest::newRow("ordinary") << "'12 ' is not a valid integer value." << true;
        QTest::newRow("a few lines of words") << "'" + QString("12 ").repeated(40) + tail << true;
        QTest::newRow("many lines of words") << "'" + QString("ab ").repeated(3334) + tail << false;
        QTest::newRow("one long word") << "'" + QString("7").repeated(300) + tail << false;
        QTest::newRow("ten thousand letters") << "'" + QString("x").repeated(10000) + tail << false;
        QTest::newRow("markup") << "'<b>12</b><br>3" + tail << true;
    }

    void fittedMessage()
    {
        QFETCH(QString, message);
        QFETCH(bool, asItIs);
        const QFontMetrics metrics(QApplication::font());
        constexpr int kWidth = 300;
        constexpr int kLines = 9;

        const QString shown = vendrel::platform::FittedMessage(message, metrics, kWidth, kLines);
        if (asItIs) {
            QCOMPARE(shown, message);
            return;
        }
        const QStringList lines = shown.split('\n');
        QVERIFY(lines.size() <= kLines);
        for (const QString& line : lines) {
            QVERIFY2(metrics.horizontalAdvance(line) <= kWidth, qPrintable(line));
        }
        QVERIFY(shown.startsWith(message.left(2)));
        QVERIFY(shown.endsWith(QStringLiteral("integer value.")));
        QVERIFY(shown.contains(QChar(0x2026)) == (message.size() > 1000));
    }

    void fittedMessageShowsLineBreaksAsBlanks()
    {
        const QFontMetrics metrics(QApplication::font());
        QCOMPARE(vendrel::platform::FittedMessage("'12\n34\r\n5' is not", metrics, 300, 9),
                 QStringLiteral("'12 34 5' is not"));
    }

    // A binder must not mistake another child of the widget for itself.
    void mouseHandlersBindToAWidgetWithOtherChildren()
    {
        QLabel label(QStringLiteral("адрес"));
        auto* timer = new QTimer(&label);
        label.setTextInteractionFlags(Qt::TextSelectableByMouse);
        int entered = 0;
        int left = 0;
        vendrel::platform::OnMouseEnter(&label, [&](QObject*) { ++entered; });
        vendrel::platform::OnMouseLeave(&label, [&](QObject*) { ++left; });
        QVERIFY(timer->parent() == &label);

        label.show();
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&label, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        QCOMPARE(entered, 1);
        QCOMPARE(left, 1);
    }

    void aMissingCodecIsReported()
    {
        vendrel::platform::RequireCodec();
        QVERIFY_THROWS_EXCEPTION(vendrel::platform::Exception, vendrel::platform::RequireCodec("x-no-such-codec"));
    }
};

VENDREL_GUI_TEST_MAIN(PlatformTest)

#include "PlatformTest.moc"
