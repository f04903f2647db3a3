// The platform layer's pieces on their own: fitting a message into the error
// box, binding mouse handlers to a widget that has other children, the check
// for the text codec every report needs, and the images the window starts
// with (stored decoded, or read when first drawn), drawn as the toolkit's
// style draws them.

#include "GuiFixture.h"

#include "vendrel/platform/AnsiText.h"
#include "vendrel/platform/ErrorBox.h"
#include "vendrel/platform/Events.h"
#include "vendrel/platform/Exception.h"
#include "vendrel/platform/RawImage.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <memory>

// A fresh copy of the toolkit's style that the program's style follows;
// none when the program's style is not a proxy of one.
std::unique_ptr<QStyle> PlainToolkitStyle()
{
    // qobject_cast gives null when the running style is not a QProxyStyle, and the result is then
    // an empty pointer, which the callers check before use. Otherwise the factory builds a second
    // instance by the base style's name, so the caller owns what it gets and the program's own
    // base style keeps its owner.
    const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
    return std::unique_ptr<QStyle>(proxy != nullptr ? QStyleFactory::create(proxy->baseStyle()->name()) : nullptr);
}

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs first and fills a
// table, and the slot of the same name without the suffix then runs once per row. The slots share
// no members, so a new one can go anywhere in the class.
class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void fittedMessage_data()
    {
        // QFETCH finds a column by its name and type, so a change here has to be repeated in
        // fittedMessage.
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("asItIs");

        // The rows put the opening quote in front themselves; the tail closes it and adds 31
        // characters.
        const QString tail = QStringLiteral("' is not a valid integer value.");
        QTest::newRow("ordinary") << "'12 ' is not a valid integer value." << true;
        // 1 + 120 + 31 = 152 characters, expected to fit the nine lines of 300 pixels without a
        // change.
        QTest::newRow("a few lines of words") << "'" + QString("12 ").repeated(40) + tail << true;
        QTest::newRow("many lines of words") << "'" + QString("ab ").repeated(3334) + tail << false;
        QTest::newRow("one long word") << "'" + QString("7").repeated(300) + tail << false;
        QTest::newRow("ten thousand letters") << "'" + QString("x").repeated(10000) + tail << false;
        // Tags have to come back letter for letter: a message that fits is neither escaped nor
        // stripped, and <br> does not turn into a line break.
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
        // A message that fits comes back unchanged, without line breaks put in, so the checks on
        // lines below concern only messages that had to be reworked.
        if (asItIs) {
            QCOMPARE(shown, message);
            return;
        }
        const QStringList lines = shown.split('\n');
        QVERIFY(lines.size() <= kLines);
        // The width is measured with the same metrics the function was given. A single long word
        // has to be broken too: 300 digits in a row have no blank to wrap at.
        for (const QString& line : lines) {
            QVERIFY2(metrics.horizontalAdvance(line) <= kWidth, qPrintable(line));
        }
        // The opening quote with the first letter, and the end of the sentence, must both survive,
        // so whatever is cut has to come out of the middle.
        QVERIFY(shown.startsWith(message.left(2)));
        QVERIFY(shown.endsWith(QStringLiteral("integer value.")));
        // The ellipsis may appear only where text was dropped. The 300-digit row is 332 characters
        // long and must be shown whole over several lines; the rows of 10034 and 10032 characters
        // must be cut.
        QVERIFY(shown.contains(QChar(0x2026)) == (message.size() > 1000));
    }

    // A carriage return and line feed together count as one break: "34\r\n5" becomes "34 5" with a
    // single blank, just as the lone line feed before it does.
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
        // The timer is a child of the label before either handler is bound, so a binder that takes
        // the first child it finds for its own helper would meet the timer.
        auto* timer = new QTimer(&label);
        label.setTextInteractionFlags(Qt::TextSelectableByMouse);
        int entered = 0;
        int left = 0;
        vendrel::platform::OnMouseEnter(&label, [&](QObject*) { ++entered; });
        vendrel::platform::OnMouseLeave(&label, [&](QObject*) { ++left; });
        QVERIFY(timer->parent() == &label);

        label.show();
        // The events are made by hand and sent synchronously, so the counters are up to date when
        // they are compared and the real pointer need not move.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&label, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        QCOMPARE(entered, 1);
        QCOMPARE(left, 1);
    }

    // The window's icon is the program's picture, pixel for pixel, though it
    // is stored decoded.
    void programIconIsThePicture()
    {
        // Both sides are brought to one pixel format because QImage's comparison also fails on
        // differing formats.
        const QImage picture =
            QImage(QStringLiteral(VENDREL_PROGRAM_ICON)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!picture.isNull());
        // Asking for the picture's own size keeps scaling out of the comparison.
        const QImage shown = QApplication::windowIcon()
                                 .pixmap(picture.size())
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown, picture);
    }

    void rawImageRoundTrip()
    {
        // Sides of different length would expose a swap of width and height. A new QImage has
        // undefined pixels, hence the fill before two of them are set.
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        image.setPixel(0, 0, qRgba(255, 0, 0, 255));
        // The half-transparent pixel shows what the format keeps: premultiplied by 128/255, (10,
        // 200, 30) becomes (5, 100, 15). The result is therefore compared with the premultiplied
        // image and not with the original.
        image.setPixel(2, 1, qRgba(10, 200, 30, 128));
        const QImage back = vendrel::platform::DecodeRawImage(vendrel::platform::EncodeRawImage(image));
        QCOMPARE(back, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void rawImageRefusesDamagedData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QByteArray good = vendrel::platform::EncodeRawImage(image);
        // Changes the low byte of the width (offset 4) and of the height (offset 8) in a copy,
        // leaving the pixels as they are, so that the header and the amount of data disagree.
        const auto withSize = [&](quint8 width, quint8 height) {
            QByteArray data = good;
            data[4] = static_cast<char>(width);
            data[8] = static_cast<char>(height);
            return data;
        };
        QByteArray oversized = good;
        // The width is little-endian, so a 1 in its third byte adds 65536 to the 2 already there.
        oversized[6] = 1; // 65 538 pixels wide
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << good.left(12);
        QTest::newRow("one byte short") << good.chopped(1);
        QTest::newRow("one byte over") << good + '\0';
        QTest::newRow("another magic") << QByteArray("PNG!") + good.mid(4);
        QTest::newRow("no width") << withSize(0, 2);
        QTest::newRow("no height") << withSize(2, 0);
        // The header claims six pixels while the data holds those of four.
        QTest::newRow("sides beyond the data") << withSize(3, 2);
        QTest::newRow("oversized") << oversized;
    }

    void rawImageRefusesDamagedData()
    {
        QFETCH(QByteArray, data);
        QVERIFY(vendrel::platform::DecodeRawImage(data).isNull());
    }

    // The menu bar's overflow arrows, read when first drawn, are the style's
    // own.
    void overflowArrowsAreTheStyles()
    {
        const QMenuBar bar;
        const std::unique_ptr<QStyle> plain = PlainToolkitStyle();
        QVERIFY(plain != nullptr);
        for (const auto which :
             {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
            // The menu bar has no style of its own set, so this asks the application's style.
            const QIcon deferred = bar.style()->standardIcon(which);
            const QIcon own = plain->standardIcon(which);
            QVERIFY(!deferred.isNull());
            QCOMPARE(deferred.availableSizes(), own.availableSizes());
            QCOMPARE(deferred.pixmap(16).toImage(), own.pixmap(16).toImage());

            // QIcon::paint reaches the icon by another path than pixmap does, so both are
            // compared.
            const auto paint = [](const QIcon& icon) {
                QImage painted(16, 16, QImage::Format_ARGB32_Premultiplied);
                painted.fill(Qt::transparent);
                QPainter painter(&painted);
                icon.paint(&painter, painted.rect());
                return painted;
            };
            QCOMPARE(paint(deferred), paint(own));
        }
    }

    // The program's style draws a titled group box's frame itself, from the
    // picture stored decoded: pixel for pixel as the toolkit's style does,
    // whatever the font, the size and the screen's scale.
    void groupBoxFramesAreTheStyles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<qreal>("scale");
        const QString title = QStringLiteral("Выберите уровень шара");
        QTest::newRow("the window's box") << title << 11 << QSize(153, 105) << false << 1.0;
        QTest::newRow("larger font") << title << 16 << QSize(153, 105) << false << 1.0;
        QTest::newRow("small font, wide box") << title << 8 << QSize(300, 40) << false << 1.0;
        QTest::newRow("twice the scale") << title << 11 << QSize(153, 105) << false << 2.0;
        // At 10 by 10 the frame's corners and edges have no room to lie side by side.
        QTest::newRow("smaller than its edges") << title << 11 << QSize(10, 10) << false << 1.0;
        QTest::newRow("checkable") << title << 11 << QSize(153, 105) << true << 1.0;
        QTest::newRow("no title") << QString() << 11 << QSize(153, 105) << false << 1.0;
    }

    void groupBoxFramesAreTheStyles()
    {
        QFETCH(QString, title);
        QFETCH(int, pixelSize);
        QFETCH(QSize, size);
        QFETCH(bool, checkable);
        QFETCH(qreal, scale);
        const std::unique_ptr<QStyle> plain = PlainToolkitStyle();
        QVERIFY(plain != nullptr);

        // A null style leaves the box with the program's style. Everything else is the same for
        // both calls, so a difference in the images can only come from the style.
        const auto paint = [&](QStyle* style) {
            QGroupBox box(title);
            if (style != nullptr) {
                // setStyle does not take ownership: the caller's pointer has to outlive the box,
                // which is gone when this lambda returns.
                box.setStyle(style);
            }
            QFont font = box.font();
            // A size in pixels keeps the text independent of the screen's resolution.
            font.setPixelSize(pixelSize);
            box.setFont(font);
            box.setCheckable(checkable);
            box.resize(size);
            // The image is made in device pixels and the ratio set afterwards: at scale 2 a box of
            // 153 by 105 is drawn into 306 by 210 pixels while its layout stays the same.
            QImage painted(size * scale, QImage::Format_ARGB32_Premultiplied);
            painted.setDevicePixelRatio(scale);
            painted.fill(Qt::white);
            box.render(&painted);
            return painted;
        };
        QCOMPARE(paint(nullptr), paint(plain.get()));
    }
};

VENDREL_GUI_TEST_MAIN(PlatformTest)

#include "PlatformTest.moc"
