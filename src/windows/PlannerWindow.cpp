/*
 * Lets a player edit a plan's fields and see the answer, as a view that keeps almost no state of
 * its own. User edits go into PlannerModel through Edit, ChooseFamily, OpenLink or SetDone, and
 * the model's four signals bring ShowFields, ShowAnswer, ShowStatus and ShowDone back to redraw
 * from it. The input handlers listen to signals that Qt sends for user actions only, so redrawing
 * does not loop back into the model. The checklists lack such a signal, so filling_ is raised
 * while they are written. Construction has a fixed order: controls, model, level rows,
 * connections, then the first fill.
 */
#include "PlannerWindow.h"

#include "PlannerModel.h"
#include "ui_PlannerWindow.h"

#include "vendrel/plantext/PlanFormat.h"
#include "vendrel/plantext/PlanText.h"
#include "vendrel/platform/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>

#include <algorithm>

namespace {

using vendrel::calc::Field;
using vendrel::calc::kNoBreakSeparator;
using vendrel::calc::PlanFields;

// The per-level columns, left to right.
constexpr std::array<Field, 4> kColumns{Field::Price, Field::Owned, Field::Sell, Field::Want};

// The length is passed along because a string_view need not end in a zero byte.
QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The no-break separator keeps a grouped number from being split between two lines of a wrapped
// label.
QString Grouped(const vendrel::calc::Exact& value)
{
    return QString::fromStdString(vendrel::calc::GroupThousands(value, kNoBreakSeparator));
}

// As a template it serves both constant fields, for showing, and mutable ones, for editing. It
// returns a reference, so an assignment through it changes the plan itself. Want is reached
// through the default branch, so a column added to kColumns needs its own case here or it would
// edit the order's amounts.
template <typename Fields> auto& Column(Fields& fields, Field column)
{
    switch (column) {
    case Field::Price:
        return fields.prices;
    case Field::Owned:
        return fields.owned;
    case Field::Sell:
        return fields.sell;
    default:
        return fields.wants;
    }
}

// Sets a field's text only when it differs, so that the caret of the field
// being typed into stays where it is.
void Show(QLineEdit* field, const std::string& text)
{
    const QString shown = QString::fromStdString(text);
    if (field->text() != shown) {
        field->setText(shown);
    }
}

// A field's tooltip and accessible description are its problem, if any.
void Mark(QWidget* field, const QString& problem)
{
    const bool invalid = !problem.isEmpty();
    // Qt does not reapply a style sheet when a dynamic property changes, so the field is
    // unpolished and polished to gain or lose its red border. That happens only when validity
    // flips; a property never set reads as false, so a valid field costs nothing on its first
    // pass.
    if (field->property("invalid").toBool() != invalid) {
        field->setProperty("invalid", invalid);
        field->style()->unpolish(field);
        field->style()->polish(field);
    }
    // Set on each call, outside the check, since one problem may give way to another while the
    // field stays invalid; an empty text removes both.
    field->setToolTip(problem);
    field->setAccessibleDescription(problem);
}

// An INI file in the user's own scope, on every platform, instead of the system's native store.
std::unique_ptr<QSettings> UserSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vendrel"),
                                       QStringLiteral("vendrel"));
}

} // namespace

PlannerWindow::PlannerWindow(QWidget* parent) : PlannerWindow(UserSettings(), parent) {}

// Takes over the settings and passes them on to the model; the other constructor differs only in
// supplying the user's own file.
PlannerWindow::PlannerWindow(std::unique_ptr<QSettings> settings, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::PlannerWindow>())
{
    // The window's dialog and its fields' context menus speak Russian too.
    if (auto* application = vendrel::platform::Application::Instance()) {
        application->EnsureToolkitTranslation();
    }
    ui_->setupUi(this);
    // The window is the model's parent and deletes it, so model_ is a plain pointer. It has to
    // exist before Connect and the first Show calls, which use it unchecked.
    model_ = new PlannerModel(std::move(settings), this);
    setStyleSheet(QStringLiteral("QLineEdit[invalid=\"true\"] { border: 2px solid #c62828; }"));

    // Items are added in the order of Families(), because a box index is used as an index into
    // that list when a family is chosen, and the other way round in ShowFields.
    for (const vendrel::calc::Family* family : vendrel::calc::Families()) {
        ui_->familyBox->addItem(Text(family->title), Text(family->name));
    }
    // The item's text is the value itself: choosing a level stores this text in the fields, and
    // ShowFields finds the item again by it.
    for (auto level = vendrel::calc::kTargetLevels.low; level <= vendrel::calc::kTargetLevels.high; ++level) {
        ui_->levelBox->addItem(QString::number(level));
    }
    ui_->stepsList->setAccessibleDescription(QStringLiteral("Отметьте сделанные шаги"));
    // The words the page shares, from the library (the form's are for Designer).
    ui_->linkLabel->setText(Text(vendrel::calc::kLinkNotice));
    ui_->ownValuesButton->setText(Text(vendrel::calc::kReturnToOwn));
    ui_->keepLinkButton->setText(Text(vendrel::calc::kKeepLink));
    ui_->resetDoneButton->setText(Text(vendrel::calc::kResetDone));
    ui_->levelsTable->verticalHeader()->hide();
    ui_->levelsTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    BuildLevelRows();
    Connect();
    ui_->splitter->setStretchFactor(1, 1);
    // The levels scroll up and down only: every column stays in view.
    ui_->levelArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the grid, the vertical scroll bar and both frame edges. It is measured after the
    // rows are built and before ShowFields hides any column, so Sell and Want fit when they are
    // switched on later.
    ui_->levelArea->setMinimumWidth(ui_->levelGrid->sizeHint().width() +
                                    ui_->levelArea->verticalScrollBar()->sizeHint().width() +
                                    2 * ui_->levelArea->frameWidth());

    // Whatever the model did while it was being constructed came before Connect, so its present
    // state is shown once by hand.
    ShowFields();
    ShowAnswer();
    // Restoring fails when nothing usable was saved, as on a first run, and the default size
    // applies.
    if (!restoreGeometry(model_->Geometry())) {
        resize(980, 640);
    }
}

PlannerWindow::~PlannerWindow() = default;

// Makes one row of widgets per item level and records them in rows_, in rising order of level.
// Connect, LevelField and MoveFromField work from those records, so this must run first and only
// once. The widgets belong to levelGrid; rows_ merely points at them.
void PlannerWindow::BuildLevelRows()
{
    QGridLayout* grid = ui_->levelGridLayout;
    // Wide enough for the largest number, grouped.
    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("2 147 483 647")) + 16;
    for (auto level = vendrel::calc::kItemLevels.low; level <= vendrel::calc::kItemLevels.high; ++level) {
        LevelRow row;
        row.level = static_cast<int>(level);
        row.label = new QLabel(QString::number(level), ui_->levelGrid);
        row.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The grid row is the level number itself. Column 0 holds the label, and a field sits one
        // to the right of its place in kColumns: Owned, at index 1, goes to grid column 2.
        grid->addWidget(row.label, row.level, 0);
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            if (kColumns[i] == Field::Want && level < vendrel::calc::kTargetLevels.low) {
                continue; // an order wants levels that are merged, not level 1
            }
            auto* field = new QLineEdit(ui_->levelGrid);
            field->setAccessibleName(QString::fromStdString(vendrel::calc::FieldName(kColumns[i], row.level)));
            field->setFixedWidth(fieldWidth);
            // Routes the field's key presses through eventFilter, which turns arrows and Enter
            // into moves between rows.
            field->installEventFilter(this);
            grid->addWidget(field, row.level, static_cast<int>(i) + 1);
            // A skipped cell keeps the null pointer it started with, which is why each loop over
            // the fields tests for null.
            row.fields[i] = field;
        }
        rows_.push_back(row);
    }
    // An empty column and an empty row past the last ones take up the spare space, so the fields
    // stay packed at the top left. With four columns that is grid column 5.
    grid->setColumnStretch(static_cast<int>(kColumns.size()) + 1, 1);
    grid->setRowStretch(static_cast<int>(vendrel::calc::kItemLevels.high) + 1, 1);
    // Tab goes along a row, then to the next row, then on to the buttons.
    QWidget::setTabOrder(ui_->valuedCheck, ui_->ownValuesButton);
    QWidget::setTabOrder(ui_->ownValuesButton, ui_->keepLinkButton);
    QWidget* previous = ui_->keepLinkButton;
    for (const LevelRow& row : rows_) {
        for (QLineEdit* field : row.fields) {
            if (field != nullptr) {
                // Each call places one widget directly after another, so previous has to advance
                // with every field for the chain to stay unbroken.
                QWidget::setTabOrder(previous, field);
                previous = field;
            }
        }
    }
    QWidget::setTabOrder(previous, ui_->copyButton);
}

// Looks up the column's place in kColumns, then the row by its level: Sell at level 3 is fields[2]
// of the row whose level is 3. The result is null for a level without a row, for a field that is
// not a column, such as Budget, and for a cell that was never made.
QLineEdit* PlannerWindow::LevelField(Field column, int level) const
{
    const auto at = std::find(kColumns.begin(), kColumns.end(), column);
    for (const LevelRow& row : rows_) {
        if (row.level == level && at != kColumns.end()) {
            return row.fields[static_cast<std::size_t>(at - kColumns.begin())];
        }
    }
    return nullptr;
}

void PlannerWindow::Connect()
{
    connect(model_, &PlannerModel::FieldsChanged, this, &PlannerWindow::ShowFields);
    connect(model_, &PlannerModel::AnswerChanged, this, &PlannerWindow::ShowAnswer);
    // ShowStatus ignores the signal's flag and asks the model instead, since being busy is only
    // one of the things that decide the line.
    connect(model_, &PlannerModel::BusyChanged, this, &PlannerWindow::ShowStatus);
    connect(model_, &PlannerModel::DoneChanged, this, &PlannerWindow::ShowDone);

    // The activated signal comes from the user's choice only, so setCurrentIndex in ShowFields
    // does not choose the family again.
    connect(ui_->familyBox, &QComboBox::activated, this, [this](int index) {
        const auto families = vendrel::calc::Families();
        if (index >= 0 && static_cast<std::size_t>(index) < families.size()) {
            model_->ChooseFamily(*families[static_cast<std::size_t>(index)]);
        }
    });
    connect(ui_->levelBox, &QComboBox::activated, this, [this](int index) {
        const std::string level = ui_->levelBox->itemText(index).toStdString();
        model_->Edit([&](PlanFields& fields) { fields.level = level; });
    });
    // Unlike textChanged, textEdited stays silent on setText. ShowFields relies on this when it
    // blanks the count under a budget: the typed count survives in the fields.
    connect(ui_->countEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_->Edit([&](PlanFields& fields) { fields.count = text.toStdString(); });
    });
    connect(ui_->budgetEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_->Edit([&](PlanFields& fields) { fields.budget = text.toStdString(); });
    });
    connect(ui_->orderCheck, &QCheckBox::clicked, this,
            [this](bool on) { model_->Edit([&](PlanFields& fields) { fields.ordered = on; }); });
    connect(ui_->valuedCheck, &QCheckBox::clicked, this,
            [this](bool on) { model_->Edit([&](PlanFields& fields) { fields.valued = on; }); });
    // Enter moves on to the next control here. The level fields are handled in eventFilter, where
    // Enter goes down a row.
    for (QLineEdit* edit : {ui_->countEdit, ui_->budgetEdit}) {
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    for (const LevelRow& row : rows_) {
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            if (row.fields[i] == nullptr) {
                continue;
            }
            const Field column = kColumns[i];
            const int level = row.level;
            // Column and level are captured by value because the handler outlives this loop. The
            // inner change captures by reference, so it may only run during the Edit call.
            connect(row.fields[i], &QLineEdit::textEdited, this, [this, column, level](const QString& text) {
                model_->Edit(
                    [&](PlanFields& fields) { Column(fields, column)[vendrel::calc::At(level)] = text.toStdString(); });
            });
        }
    }

    connect(ui_->ownValuesButton, &QPushButton::clicked, model_, &PlannerModel::ReturnToOwn);
    connect(ui_->keepLinkButton, &QPushButton::clicked, model_, &PlannerModel::KeepLink);
    connect(ui_->copyButton, &QPushButton::clicked, this, [this] {
        // Without a plan the clipboard is left as it was.
        if (const auto& plan = model_->Answer().plan) {
            QApplication::clipboard()->setText(QString::fromStdString(vendrel::calc::FormatPlanText(*plan)));
        }
    });
    connect(ui_->openLinkButton, &QPushButton::clicked, this, &PlannerWindow::AskForLink);
    connect(ui_->resetDoneButton, &QPushButton::clicked, model_, &PlannerModel::ResetDone);
    // Shared by both lists. The itemChanged signal also reports changes made by code, including
    // font and colour, so filling_ tells the player's tick from a redraw. Items with no line
    // number are the placeholders of empty lists and are ignored.
    const auto ticked = [this](QListWidgetItem* item) {
        const QVariant line = item->data(Qt::UserRole);
        if (!filling_ && line.isValid()) {
            model_->SetDone(line.toUInt(), item->checkState() == Qt::Checked);
        }
    };
    connect(ui_->stepsList, &QListWidget::itemChanged, this, ticked);
    connect(ui_->shoppingList, &QListWidget::itemChanged, this, ticked);
}

// Redraws every input from the fields on show, whether they are the player's own or a link's. It
// runs after each change of the fields, typing included, and so must not disturb the field being
// typed into.
void PlannerWindow::ShowFields()
{
    const PlanFields& fields = model_->Fields();
    const auto families = vendrel::calc::Families();
    const auto family = std::find(families.begin(), families.end(), fields.family);
    ui_->familyBox->setCurrentIndex(static_cast<int>(family - families.begin()));
    const int level = ui_->levelBox->findText(QString::fromStdString(fields.level));
    // A level text that is not in the list gives -1, which leaves the box with no selection
    // instead of a wrong level.
    ui_->levelBox->setCurrentIndex(level);
    // Under a budget the count is what the money buys, not what was typed.
    const bool budgeted = !fields.budget.empty();
    Show(ui_->countEdit, budgeted ? std::string() : fields.count);
    ui_->countEdit->setPlaceholderText(budgeted ? Text(vendrel::calc::kByBudget) : QString());
    Show(ui_->budgetEdit, fields.budget);
    ui_->orderCheck->setChecked(fields.ordered);
    ui_->valuedCheck->setChecked(fields.valued);
    // An order states its levels and amounts in the Want column, so the single level and count
    // give way to it.
    ui_->choicesLayout->setRowVisible(ui_->levelBox, !fields.ordered);
    ui_->choicesLayout->setRowVisible(ui_->countEdit, !fields.ordered);
    ui_->countEdit->setEnabled(!budgeted);
    ui_->linkBar->setVisible(model_->ShowingLink());

    // Hidden columns are filled too, so they hold the right values the moment they appear.
    for (const LevelRow& row : rows_) {
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            if (row.fields[i] != nullptr) {
                Show(row.fields[i], Column(fields, kColumns[i])[vendrel::calc::At(row.level)]);
            }
        }
    }
    const auto showColumn = [this](std::size_t column, QWidget* header, bool visible) {
        header->setVisible(visible);
        for (const LevelRow& row : rows_) {
            if (row.fields[column] != nullptr) {
                row.fields[column]->setVisible(visible);
            }
        }
    };
    // The numbers 2 and 3 are the places of Sell and Want in kColumns and must follow any change
    // of its order.
    showColumn(2, ui_->sellHeader, fields.valued);
    showColumn(3, ui_->wantHeader, fields.ordered);
    ShowProblems();
}

// Marks each field that has a problem and clears the rest, since a field without one gets an empty
// text. Called both when the fields change and when the answer does.
void PlannerWindow::ShowProblems()
{
    const auto& problems = model_->Answer().problems;
    // The first problem listed for a field wins. Fields that belong to the whole plan are looked
    // up under level 0, the others under their row's level.
    const auto problemOf = [&problems](Field field, int level) {
        for (const auto& problem : problems) {
            if (problem.field == field && problem.level == level) {
                return QString::fromStdString(problem.message);
            }
        }
        return QString();
    };
    Mark(ui_->levelBox, problemOf(Field::Level, 0));
    Mark(ui_->countEdit, problemOf(Field::Count, 0));
    Mark(ui_->budgetEdit, problemOf(Field::Budget, 0));
    for (const LevelRow& row : rows_) {
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            if (row.fields[i] != nullptr) {
                Mark(row.fields[i], problemOf(kColumns[i], row.level));
            }
        }
    }
}

// Rebuilds the whole answer side from scratch, with or without a plan. The list items start
// unticked; ShowDone then applies the kept ticks, so it has to come after the lists are filled.
void PlannerWindow::ShowAnswer()
{
    const PlannerAnswer& answer = model_->Answer();
    ShowProblems();
    filling_ = true;
    ui_->stepsList->clear();
    ui_->shoppingList->clear();
    ui_->levelsTable->clear();
    // Clearing a table widget removes its items and headers but keeps its dimensions, so the rows
    // are dropped separately.
    ui_->levelsTable->setRowCount(0);
    ui_->copyButton->setEnabled(answer.plan.has_value());
    if (!answer.plan) {
        // With no failure sentence, as when fields are invalid or no answer has come yet, the
        // heading is a dash and the status line carries any explanation.
        ui_->headingLabel->setText(answer.failure.empty() ? QStringLiteral("—")
                                                          : QString::fromStdString(answer.failure));
        ui_->budgetNotesLabel->hide();
        ui_->totalLabel->setText(QStringLiteral("Итого: —"));
        ui_->notesLabel->clear();
        // This path returns early, so it lowers the flag itself before the ticks and the status
        // are refreshed.
        filling_ = false;
        ShowDone();
        ShowStatus();
        return;
    }
    const vendrel::calc::Plan& plan = *answer.plan;
    ui_->headingLabel->setText(QString::fromStdString(vendrel::calc::PlanHeading(plan, kNoBreakSeparator)));
    QStringList budget;
    if (plan.budget) {
        budget.append(QStringLiteral("Хватит на: ") +
                      QString::fromStdString(vendrel::calc::AffordedText(plan, kNoBreakSeparator)));
    }
    for (const std::string& note : vendrel::calc::BudgetNotes(plan, kNoBreakSeparator)) {
        budget.append(QString::fromStdString(note));
    }
    ui_->budgetNotesLabel->setText(budget.join(QLatin1Char('\n')));
    ui_->budgetNotesLabel->setVisible(!budget.isEmpty());
    ui_->totalLabel->setText(QStringLiteral("Итого: ") + Grouped(plan.total));
    QStringList notes;
    for (const std::string& note : vendrel::calc::PlanNotes(plan, kNoBreakSeparator)) {
        notes.append(QString::fromStdString(note));
    }
    ui_->notesLabel->setText(notes.join(QLatin1Char('\n')));

    unsigned line = 0;
    const auto addLine = [&line](QListWidget* list, const std::string& text) {
        auto* item = new QListWidgetItem(QString::fromStdString(text), list);
        // Without the selectable flag a line can only be ticked, not highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // A list item shows a check box only once it has a check state, so even an unticked line
        // needs one.
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, line++);
    };
    for (const auto& step : plan.steps) {
        addLine(ui_->stepsList, vendrel::calc::StepSentence(step, kNoBreakSeparator));
    }
    for (const auto& purchase : plan.shopping) {
        addLine(ui_->shoppingList, vendrel::calc::PurchaseSentence(purchase, kNoBreakSeparator));
    }
    // The placeholder gets neither a check state nor a line number, so it has no box and the tick
    // handling passes over it. The list owns the item from its construction.
    if (plan.steps.empty()) {
        new QListWidgetItem(Text(vendrel::calc::kNoSteps), ui_->stepsList);
    }
    if (plan.shopping.empty()) {
        new QListWidgetItem(Text(vendrel::calc::kNoShopping), ui_->shoppingList);
    }

    const vendrel::calc::LevelTable levels = vendrel::calc::LevelTableOf(plan, kNoBreakSeparator, plan.NamesOrder());
    QStringList titles;
    for (const std::string& title : levels.titles) {
        titles.append(Text(title));
    }
    QTableWidget* table = ui_->levelsTable;
    // The columns must exist before the labels are set, because labels beyond the column count are
    // dropped.
    table->setColumnCount(static_cast<int>(titles.size()));
    table->setHorizontalHeaderLabels(titles);
    table->setRowCount(static_cast<int>(levels.rows.size()));
    for (std::size_t r = 0; r < levels.rows.size(); ++r) {
        for (std::size_t c = 0; c < levels.rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(Text(levels.rows[r][c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            table->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    table->resizeColumnsToContents();
    // Tall enough for the header and at most six rows: a table of 4 rows asks for 4 row heights,
    // one of 10 asks for 6 and scrolls the rest.
    table->setMinimumHeight(table->horizontalHeader()->height() + 4 +
                            table->verticalHeader()->defaultSectionSize() * std::min<int>(table->rowCount(), 6));
    filling_ = false;
    ShowDone();
    ShowStatus();
}

// Brings the ticks, strike-outs and counter in line with the model. It changes the existing items
// in place, so ticking a line does not rebuild the lists.
void PlannerWindow::ShowDone()
{
    const std::vector<bool>& done = model_->Done();
    filling_ = true;
    std::size_t count = 0;
    for (QListWidget* list : {ui_->stepsList, ui_->shoppingList}) {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const QVariant line = item->data(Qt::UserRole);
            // Skips placeholders, and lines beyond the end of the checklist, which would otherwise
            // be read out of range.
            if (!line.isValid() || line.toUInt() >= done.size()) {
                continue;
            }
            const bool ticked = done[line.toUInt()];
            count += ticked ? 1 : 0;
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            QFont font = item->font();
            font.setStrikeOut(ticked);
            item->setFont(font);
            item->setForeground(ticked ? palette().brush(QPalette::Disabled, QPalette::Text)
                                       : palette().brush(QPalette::Active, QPalette::Text));
        }
    }
    filling_ = false;
    // The total is the whole checklist, steps and purchases together: 2 ticks among 3 steps and 2
    // purchases are passed as 2 and 5.
    ui_->doneLabel->setText(Text(vendrel::calc::DoneText(count, done.size())));
    ui_->doneLabel->setVisible(!done.empty());
    ui_->resetDoneButton->setEnabled(count > 0);
}

// Picks one message by priority: a link that failed to open, then a running computation, then the
// first problem, then the plan's summary. A failure without a plan leaves the line empty, since
// the heading already says it.
void PlannerWindow::ShowStatus()
{
    const PlannerAnswer& answer = model_->Answer();
    QString status;
    if (!linkError_.isEmpty()) {
        status = linkError_;
    } else if (model_->Busy()) {
        status = Text(vendrel::calc::kComputing);
    } else if (!answer.problems.empty()) {
        const auto& problem = answer.problems.front();
        status =
            QString::fromStdString(vendrel::calc::FieldName(problem.field, problem.level) + ": " + problem.message);
    } else if (answer.plan) {
        status = QString::fromStdString(vendrel::calc::PlanSummary(*answer.plan, kNoBreakSeparator));
    }
    ui_->statusLabel->setText(status);
    // Named "Состояние", the line says what it holds in its description.
    ui_->statusLabel->setAccessibleDescription(status);
}

// Offers the clipboard's text as the default answer, but only when it contains the fragment that
// marks a plan link; other copied text is not put into the dialog.
void PlannerWindow::AskForLink()
{
    QString offered = QApplication::clipboard()->text().trimmed();
    if (!offered.contains(QString::fromUtf8(vendrel::calc::kLinkFragment))) {
        offered.clear();
    }
    bool ok = false;
    const QString address =
        QInputDialog::getText(this, QStringLiteral("Открыть ссылку"), QStringLiteral("Ссылка на план со страницы:"),
                              QLineEdit::Normal, offered, &ok);
    // Tells a cancelled dialog, which does nothing, from a confirmed empty text, which is passed
    // on like any other address.
    if (ok) {
        OpenLink(address);
    }
}

void PlannerWindow::OpenLink(const QString& address)
{
    // On success there is no error text, and the new plan reaches the window through the model's
    // signals.
    const auto error = model_->OpenLink(address.trimmed().toStdString());
    linkError_ = error ? QString::fromStdString(*error) : QString();
    ShowStatus();
    // The label keeps the message it was just given. Were the text kept here, it would outrank
    // every later status.
    linkError_.clear(); // the next change of the plan replaces the message
}

// Finds the field's place in rows_ and walks its column in steps of `rows`, which is 1 or -1 and
// must not be 0. Cells that are missing or hidden are stepped over, and at either end the focus
// stays put: going up from Want at level 2 meets the empty cell of level 1, then runs out of rows.
void PlannerWindow::MoveFromField(QLineEdit* field, int rows)
{
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            if (rows_[r].fields[c] != field) {
                continue;
            }
            // The index is signed so that a step up from row 0 gives -1 and ends the loop; an
            // unsigned one would wrap round to a huge number.
            for (auto next = static_cast<std::ptrdiff_t>(r) + rows;
                 next >= 0 && next < static_cast<std::ptrdiff_t>(rows_.size()); next += rows) {
                QLineEdit* target = rows_[static_cast<std::size_t>(next)].fields[c];
                if (target != nullptr && target->isVisible()) {
                    target->setFocus(Qt::OtherFocusReason);
                    // Selecting the text lets the next typed digit replace the old value.
                    target->selectAll();
                    return;
                }
            }
            // The field was found but there is nowhere to go, so the other rows need no search.
            return;
        }
    }
}

// Arrows up and down, and Enter, move between the rows of a column, as in a
// spreadsheet.
bool PlannerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (field != nullptr &&
            (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            MoveFromField(field, key == Qt::Key_Up ? -1 : 1);
            // Returning true consumes the key, so the line edit itself never sees it; all other
            // keys go on to normal handling.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// A window is hidden when it is closed as well, so this one place saves the geometry that the
// constructor restores.
void PlannerWindow::hideEvent(QHideEvent* event)
{
    model_->SetGeometry(saveGeometry());
    QMainWindow::hideEvent(event);
}
