// The planner window and its model: fields in, the library's plan out; what
// is kept between runs and what a link may and may not change; the window
// reached from the main menu, its marks and its checklist.

#include "GuiFixture.h"

#include "PlannerModel.h"
#include "PlannerWindow.h"
#include "Unit1.h"
#include "ui_PlannerWindow.h"
#include "ui_Unit1.h"

#include "vendrel/plantext/PlanFormat.h"
#include "vendrel/plantext/PlanLink.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using vendrel::calc::Field;
using vendrel::calc::PlanFields;

// An upper bound, not a delay: the wait in Settle ends as soon as the model stops computing.
constexpr int kPlanTimeoutMs = 30000;

// The text of the library's plan for a link, as the driver prints it.
QString LibraryPlan(const char* link)
{
    // The reference side of the comparisons: the plan is made directly by the library, in the
    // calling thread, without the model. A link that cannot be read comes back as text, so the
    // failed comparison prints the reason.
    const auto reading = vendrel::calc::ReadPlanLink(link);
    if (!reading.link) {
        return QStringLiteral("bad link: ") + QString::fromStdString(reading.error);
    }
    const auto plan = vendrel::calc::MakePlan(vendrel::calc::RequestOf(*reading.link));
    return QString::fromStdString(vendrel::calc::FormatPlanText(plan));
}

QString ModelPlan(const PlannerModel& model)
{
    // "no plan" differs from the "bad link: " text of LibraryPlan, so a missing plan and an
    // unreadable link cannot pass as equal.
    const auto& plan = model.Answer().plan;
    return plan ? QString::fromStdString(vendrel::calc::FormatPlanText(*plan)) : QStringLiteral("no plan");
}

} // namespace

// Most tests drive PlannerModel alone: Model() builds one over the current settings file, Edit or
// OpenLink changes its fields, Settle waits for the computation, and the answer is compared with
// LibraryPlan. A second Model() over the same file_ stands for the next run of the program. Only
// opensFromTheMenu goes through the main window.
class PlannerWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    // Counts up across the whole test object, so every test function and data row gets a file name
    // of its own within dir_ and starts without stored values.
    int files_ = 0;
    QString file_;

    // Each call opens the same file anew and hands the object over to the model or window.
    // QSettings objects on one file within a process share their values, so a later one sees what
    // an earlier one has set.
    std::unique_ptr<QSettings> Settings() { return std::make_unique<QSettings>(file_, QSettings::IniFormat); }

    // The model is returned with its first answer already settled, so callers can read Answer()
    // and Done() at once.
    std::unique_ptr<PlannerModel> Model()
    {
        auto model = std::make_unique<PlannerModel>(Settings());
        Settle(*model);
        return model;
    }

    // The macro keeps processing events while it polls, which lets a finished computation be
    // delivered. On a timeout it marks the test failed but returns only from Settle; the caller
    // runs on.
    static void Settle(const PlannerModel& model) { QTRY_VERIFY_WITH_TIMEOUT(!model.Computing(), kPlanTimeoutMs); }

private slots:
    // Runs before every data row as well: settings-1.ini, then settings-2.ini and so on. Tests
    // that need a second run call Model() again inside one function, where file_ stays the same.
    void init() { file_ = dir_.filePath(QStringLiteral("settings-%1.ini").arg(++files_)); }

    // What the player types, and the plan of the same values by link.
    void plansWhatTheFieldsHold_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("edits"); // "field level text", or "valued"/"ordered"
        QTest::addColumn<QString>("link");
        QTest::newRow("the defaults") << "orb" << QStringList{} << "#plan&f=orb&l=7&n=1&p1=1000";
        // The 0 in "count 0 3" is a filler: count, level and budget have no level of their own,
        // but the reader below takes the text from the third word.
        QTest::newRow("prices and owned items") << "orb" << QStringList{"count 0 3", "price 5 30000", "owned 6 1"}
                                                << "#plan&f=orb&l=7&n=3&p1=1000&p5=30000&h6=1";
        QTest::newRow("an order") << "stone"
                                  << QStringList{"ordered", "want 8 2", "want 10 1", "price 1 530", "price 5 60000"}
                                  << "#plan&f=stone&w8=2&w10=1&p1=530&p5=60000";
        QTest::newRow("a cash budget with sale values")
            << "orb" << QStringList{"budget 0 100000", "price 5 30000", "owned 5 10", "valued", "sell 5 25000"}
            << "#plan&f=orb&l=7&b=100000&v=1&p1=1000&p5=30000&h5=10&s5=25000";
        // "valued" toggles, so the second one switches sale values off again while the text stays
        // in its field. The link has no v and no s3, and the number must not be reported as a
        // problem.
        QTest::newRow("a hidden sale value is ignored")
            << "orb" << QStringList{"valued", "sell 3 99999999999", "valued", "owned 3 4"}
            << "#plan&f=orb&l=7&p1=1000&h3=4";
        // "ordered" is never toggled here, so the x wanted at level 9 is not a number yet must
        // cause no problem, and the plan is the plain one for level 9.
        QTest::newRow("a hidden order is ignored")
            << "orb" << QStringList{"want 9 x", "level 0 9"} << "#plan&f=orb&l=9&p1=1000";
    }
    void plansWhatTheFieldsHold()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, edits);
        QFETCH(QString, link);
        auto model = Model();
        model->ChooseFamily(*vendrel::calc::FamilyByName(family.toStdString()));
        for (const QString& edit : edits) {
            const QStringList parts = edit.split(QLatin1Char(' '));
            // Every edit is its own call, as when a player types, so each may replace a request
            // still being computed. Only the state after the last edit is compared.
            model->Edit([&](PlanFields& fields) {
                // "valued" and "ordered" are single words. They must return before parts[1] and
                // parts[2] are read, which would be out of range.
                if (parts[0] == QLatin1String("valued")) {
                    fields.valued = !fields.valued;
                    return;
                }
                if (parts[0] == QLatin1String("ordered")) {
                    fields.ordered = !fields.ordered;
                    return;
                }
                const std::size_t level = parts[1].toUInt();
                const std::string text = parts[2].toStdString();
                if (parts[0] == QLatin1String("count")) {
                    fields.count = text;
                } else if (parts[0] == QLatin1String("level")) {
                    fields.level = text;
                } else if (parts[0] == QLatin1String("budget")) {
                    fields.budget = text;
                } else if (parts[0] == QLatin1String("price")) {
                    fields.prices[level] = text;
                } else if (parts[0] == QLatin1String("owned")) {
                    fields.owned[level] = text;
                } else if (parts[0] == QLatin1String("sell")) {
                    fields.sell[level] = text;
                } else {
                    // Reached by "want", and by any word not matched above.
                    fields.wants[level] = text;
                }
            });
        }
        Settle(*model);
        QVERIFY(model->Answer().problems.empty());
        QCOMPARE(ModelPlan(*model), LibraryPlan(link.toUtf8().constData()));
    }

    // A slow plan asked for and replaced at once: the only answer shown is
    // the latest one's.
    void theLatestRequestWins()
    {
        auto model = Model();
        QStringList shown;
        // Connected after Model() has settled, so the answer for the default fields is not among
        // those recorded.
        connect(model.get(), &PlannerModel::AnswerChanged, model.get(), [&] { shown << ModelPlan(*model); });
        const char* hostile =
            "#plan&f=stone&l=10&n=1&b=73993867&v=1&p2=6469&p3=31127&p4=119750&p5=522947&p7=9562475&p8=17929641&"
            "p9=230272848&h1=254&h2=46&h3=6&h4=701684&h5=2147483646&h6=36889&h9=70507&h10=1321484810&s1=2197&"
            "s3=30896&s4=120469&s9=117773136";
        // OpenLink returns an error or nothing, so the negation means the link was accepted. No
        // events are processed between this call and the two edits, which replace the request
        // while it is fresh.
        QVERIFY(!model->OpenLink(hostile));
        model->Edit([](PlanFields& fields) { fields.budget = "1000000"; });
        // Clearing the budget, not restoring it, makes the final request differ from the link's
        // own: the expected link below is the same one without its b value.
        model->Edit([](PlanFields& fields) { fields.budget.clear(); });
        Settle(*model);
        const QString latest = LibraryPlan(
            "#plan&f=stone&l=10&n=1&v=1&p2=6469&p3=31127&p4=119750&p5=522947&p7=9562475&p8=17929641&"
            "p9=230272848&h1=254&h2=46&h3=6&h4=701684&h5=2147483646&h6=36889&h9=70507&h10=1321484810&s1=2197&"
            "s3=30896&s4=120469&s9=117773136");
        // Comparing the whole list also checks the count: one change signal, carrying the last
        // plan. An answer from either replaced request would add an entry.
        QCOMPARE(shown, QStringList{latest});
    }

    void marksTheFieldsInUse()
    {
        auto model = Model();
        model->Edit([](PlanFields& fields) { fields.owned[4] = "1 000x"; });
        // There is no Settle before these checks: problems have to be known as soon as Edit
        // returns. The level reported is the index into the field's array, here 4.
        QCOMPARE(model->Answer().problems.size(), std::size_t{1});
        QCOMPARE(model->Answer().problems[0].field, Field::Owned);
        QCOMPARE(model->Answer().problems[0].level, 4);
        QVERIFY(!model->Answer().plan);
        model->Edit([](PlanFields& fields) { fields.owned[4] = "2"; });
        Settle(*model);
        QVERIFY(model->Answer().problems.empty());
        QVERIFY(model->Answer().plan);
    }

    // Each family keeps its own values, across runs; a link's plan changes
    // none of them unless the player keeps it.
    void keepsEachFamilysOwnValues()
    {
        {
            // The inner block destroys the first model before the next one is built, as between
            // two runs.
            auto model = Model();
            model->Edit([](PlanFields& fields) { fields.prices[5] = "30000"; });
            model->ChooseFamily(vendrel::calc::StoneFamily());
            QCOMPARE(model->Fields().prices[5], std::string());
            model->Edit([](PlanFields& fields) { fields.owned[3] = "7"; });

            // The link may be a whole address; its plan is in the part after the #. It names the
            // orb family while the player's current one is stone, so the return below has to bring
            // back the family too.
            QVERIFY(!model->OpenLink("https://x.test/#plan&f=orb&l=9&n=2&p1=800&h6=1"));
            QVERIFY(model->ShowingLink());
            // While a link is showing, edits go to the link's values, and ReturnToOwn drops them:
            // price 2 is empty again afterwards in both families.
            model->Edit([](PlanFields& fields) { fields.prices[2] = "5000"; });
            QCOMPARE(model->Fields().prices[2], std::string("5000"));
            model->ReturnToOwn();
            QCOMPARE(model->Fields().family, &vendrel::calc::StoneFamily());
            QCOMPARE(model->Fields().owned[3], std::string("7"));
            QCOMPARE(model->Fields().prices[2], std::string());
            model->ChooseFamily(vendrel::calc::OrbFamily());
            QCOMPARE(model->Fields().prices[5], std::string("30000"));
            // The link set price 1 to 800 and owned 6 to 1. The orb family's own values must still
            // be 1000 and empty.
            QCOMPARE(model->Fields().prices[1], std::string("1000"));
            QCOMPARE(model->Fields().prices[2], std::string());
            QCOMPARE(model->Fields().owned[6], std::string());

            // A rejected link returns a message containing the key at fault, l, and leaves the
            // player's own values showing.
            const auto error = model->OpenLink("#plan&f=orb&l=99");
            QVERIFY(error);
            QVERIFY2(QString::fromStdString(*error).contains(QLatin1Char('l')), error->c_str());
            QVERIFY(!model->ShowingLink());
            Settle(*model);
        }
        auto model = Model();
        // The orb family was the last one chosen before the first model went away, so the next run
        // opens with it.
        QCOMPARE(model->Fields().family, &vendrel::calc::OrbFamily());
        QCOMPARE(model->Fields().prices[5], std::string("30000"));
        model->ChooseFamily(vendrel::calc::StoneFamily());
        QCOMPARE(model->Fields().owned[3], std::string("7"));

        QVERIFY(!model->OpenLink("#plan&f=orb&l=9&n=2&p1=800&h6=1"));
        model->KeepLink();
        QVERIFY(!model->ShowingLink());
        Settle(*model);
        // The earlier model is still alive here, so the kept values must have reached the settings
        // without waiting for its destruction.
        auto again = Model();
        QCOMPARE(again->Fields().level, std::string("9"));
        QCOMPARE(again->Fields().owned[6], std::string("1"));
        // Keeping a link replaces the family's values as a whole and does not merge them: the link
        // has no price 5, so the earlier 30000 is gone.
        QCOMPARE(again->Fields().prices[5], std::string());
    }

    void ignoresDamagedSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        static constexpr char kBinary[] = "\x00\xff\xfe[planner\x01=\x02\n";
        // The array begins with a zero byte, so the length must be given; a plain C string would
        // end there and the row would be empty. The 1 taken off is the terminating zero.
        QTest::newRow("binary") << QByteArray(kBinary, sizeof kBinary - 1);
        QTest::newRow("wrong types") << QByteArray("[planner]\nfamily=@Variant(\\0\\0\\0\\x7f)\n"
                                                   "orb\\prices=1, 2\norb\\level=@ByteArray(7)\n"
                                                   "orb\\ordered=maybe\ngeometry=12\n"
                                                   "checklists\\size=-5\n");
        QTest::newRow("a foreign family") << QByteArray("[planner]\nfamily=sword\nsword\\count=3\n");
    }
    void ignoresDamagedSettings()
    {
        QFETCH(QByteArray, content);
        QFile file(file_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes the content out before the model opens the same file.
        file.close();
        auto model = Model();
        // Whatever the file holds, the model must fall back to exactly the default orb fields,
        // with nothing half read.
        QCOMPARE(model->Fields(), vendrel::calc::DefaultPlanFields(vendrel::calc::OrbFamily()));
        QCOMPARE(ModelPlan(*model), LibraryPlan("#plan&f=orb&l=7&n=1&p1=1000"));
        PlannerWindow window(Settings(), nullptr);
        Settle(window.Model());
        QVERIFY(window.Model().Answer().plan);
    }

    // Ticks are kept with their plan: a changed plan starts a fresh list, and
    // going back to a plan finds its ticks again, also in the next run.
    void keepsTheChecklistOfEachPlan()
    {
        {
            auto model = Model();
            // Steps 0 and 2 are ticked next, so at least three are needed. Leaving step 1 open
            // shows later that ticks return to their own places, not just in the right number.
            QVERIFY(model->Done().size() > 2);
            model->SetDone(0, true);
            model->SetDone(2, true);
            model->Edit([](PlanFields& fields) { fields.count = "2"; });
            Settle(*model);
            QCOMPARE(std::count(model->Done().begin(), model->Done().end(), true), 0);
            model->Edit([](PlanFields& fields) { fields.count = "1"; });
            Settle(*model);
            QCOMPARE(model->Done()[0], true);
            QCOMPARE(model->Done()[1], false);
            QCOMPARE(model->Done()[2], true);
        }
        auto model = Model();
        // No edit is needed: the stored count is 1 again, so the new model computes the same plan
        // and finds its ticks.
        QCOMPARE(model->Done()[2], true);
        model->ResetDone();
        QCOMPARE(std::count(model->Done().begin(), model->Done().end(), true), 0);
    }

    // The window from the main menu: one window, built once; a cell that is
    // not a number is marked with the library's message.
    void opensFromTheMenu()
    {
        // The window keeps its values in the user's settings: the test's own.
        QStandardPaths::setTestModeEnabled(true);
        // Must come before the window is built, or it would start with values left by an earlier
        // run of the test.
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vendrel"), QStringLiteral("vendrel"))
            .clear();
        vendrel::test::GuiFixture fixture;
        fixture.Setup();
        QAction* command = Form1->Controls().PlannerCommand;
        QCOMPARE(command->text(), QStringLiteral("Планировщик"));
        const QList<QAction*> menu = Form1->Controls().MainMenu1->actions();
        QCOMPARE(menu.indexOf(command), menu.indexOf(Form1->Controls().N3) + 1);
        // Looks through the application's top-level widgets, so it counts every planner window
        // that exists, hidden ones included.
        const auto planners = [] {
            QList<PlannerWindow*> found;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* planner = qobject_cast<PlannerWindow*>(top)) {
                    found << planner;
                }
            }
            return found;
        };
        QVERIFY2(planners().isEmpty(), "the planner is built when it is first asked for");
        command->trigger();
        // The second trigger must reuse the window that the first one built.
        command->trigger();
        QCOMPARE(planners().size(), 1);
        PlannerWindow* window = planners().front();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Планировщик"));
        QVERIFY(Form1->isVisible());

        QLineEdit* price = window->LevelField(Field::Price, 3);
        QCOMPARE(price->accessibleName(), QStringLiteral("Цена, ур. 3"));
        price->setFocus();
        QTest::keyClicks(price, QStringLiteral("12a"));
        // Checked right after typing, with no Settle: the mark follows the field's text, not a
        // finished plan.
        QCOMPARE(price->property("invalid").toBool(), true);
        QCOMPARE(price->toolTip(),
                 QStringLiteral("Нужно число от 0 до 2\u00A0147\u00A0483\u00A0647; цифры можно разделять пробелами"));
        QVERIFY(window->Controls().statusLabel->text().startsWith(QStringLiteral("Цена, ур. 3: ")));
        // Backspace leaves "12", a valid number, and Down moves to the same column one level on,
        // from 3 to 4.
        QTest::keyClick(price, Qt::Key_Backspace);
        QTest::keyClick(price, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), window->LevelField(Field::Price, 4));
        Settle(window->Model());
        QCOMPARE(price->property("invalid").toBool(), false);

        // The sale values' column shows only while it counts.
        QVERIFY(!window->LevelField(Field::Sell, 3)->isVisible());
        window->Controls().valuedCheck->click();
        QVERIFY(window->LevelField(Field::Sell, 3)->isVisible());
        window->Controls().valuedCheck->click();

        // Ticking a step marks it and counts it.
        QListWidgetItem* step = window->Controls().stepsList->item(0);
        step->setCheckState(Qt::Checked);
        // The tick was set on the list item, so this shows that it reached the model; the font and
        // the label show the way back to the window.
        QCOMPARE(window->Model().Done()[0], true);
        QVERIFY(step->font().strikeOut());
        QVERIFY(window->Controls().doneLabel->text().startsWith(QStringLiteral("Сделано 1 из ")));
        window->Model().ResetDone();

        // The toolkit's own texts are Russian in this window too.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));

        window->Controls().copyButton->click();
        QCOMPARE(QApplication::clipboard()->text(),
                 QString::fromStdString(vendrel::calc::FormatPlanText(*window->Model().Answer().plan)));
        window->close();
        fixture.Teardown();
    }
};

VENDREL_GUI_TEST_MAIN(PlannerWindowTest)

#include "PlannerWindowTest.moc"
