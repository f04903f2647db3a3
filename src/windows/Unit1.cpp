/*
 * Connects the main window's controls to the orb and stone calculators. The constructor builds the
 * controls, binds the handlers and then has FormCreate fill in the starting values. A click on a
 * calculate button converts the fields to numbers, takes the level from the radio group and puts
 * the returned lines into that tab's memo. Key presses go through one shared filter, and the About
 * and planner windows through one shared helper that keeps them for later clicks.
 */
#include "Unit1.h"

#include "Addresses.h"
#include "PlannerWindow.h"
#include "Unit2.h"
#include "ui_Unit1.h"

#include "vendrel/calculators/CalculatorDefaults.h"
#include "vendrel/calculators/OrbReport.h"
#include "vendrel/calculators/StoneReport.h"
#include "vendrel/calculators/TypedKeys.h"
#include "vendrel/calculators/Version.h"
#include "vendrel/platform/Application.h"
#include "vendrel/platform/Events.h"
#include "vendrel/platform/StrToInt.h"

TForm1* Form1 = nullptr;

namespace {

using vendrel::platform::Bound;
using vendrel::platform::OnClick;
using vendrel::platform::OnKeyPress;

// A field's text as a signed 64-bit number, by the 32-bit conversion.
std::int64_t FieldValue(const QLineEdit* field)
{
    // toStdString gives UTF-8 bytes; the result is widened to the 64-bit type the report builders
    // take.
    return vendrel::platform::StrToInt(field->text().toStdString());
}

// Only digits and Backspace may be typed into the numeric fields.
void DigitsOnly(char& key)
{
    // The key is a reference, so writing 0 into it is how the handler tells its caller to drop the
    // character.
    if (!vendrel::calc::KeptWhenTyped(key)) {
        key = 0;
    }
}

// Shows a modeless window in front, made the first time it is asked for.
template <typename Window> void ShowInFront(Window*& window)
{
    // The pointer is passed by reference so that CreateForm can fill in the caller's own variable;
    // later calls find it set and reuse the window.
    if (window == nullptr) {
        vendrel::platform::Application::Instance()->CreateForm(window);
    }
    // On a window that is already visible show() changes nothing, so raise() and activateWindow()
    // are what bring it out from behind others.
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

TForm1::TForm1(QWidget* owner) : Form(owner), ui_(std::make_unique<Ui::TForm1>())
{
    // Must come first: it creates the widgets that the lines below dereference.
    ui_->setupUi(this);
    setWindowTitle(QString::fromLatin1(vendrel::calc::kMainWindowCaption));
    ui_->Label11->setText(QString::fromUtf8(kClanSiteAddress));
    ApplyDesign(ui_->PageControl1);

    OnClick(ui_->Button2, Bound(this, &TForm1::Button2Click));
    OnClick(ui_->Button3, Bound(this, &TForm1::Button3Click));
    OnKeyPress(ui_->Edit1, Bound(this, &TForm1::Edit1KeyPress));
    OnKeyPress(ui_->Edit2, Bound(this, &TForm1::Edit2KeyPress));
    OnKeyPress(ui_->Edit3, Bound(this, &TForm1::Edit3KeyPress));
    OnKeyPress(ui_->Edit4, Bound(this, &TForm1::Edit4KeyPress));
    OnKeyPress(ui_->Edit5, Bound(this, &TForm1::Edit5KeyPress));
    OnClick(ui_->N2, Bound(this, &TForm1::N2Click));
    OnClick(ui_->N3, Bound(this, &TForm1::N3Click));
    OnClick(ui_->PlannerCommand, Bound(this, &TForm1::PlannerCommandClick));

    FormCreate(this);
}

// Defaulted here and not in the header, where Ui::TForm1 is only declared: unique_ptr needs the
// complete type to delete it.
TForm1::~TForm1() = default;

void TForm1::FormCreate(QObject* /*sender*/)
{
    using namespace vendrel::calc;
    // The length is passed along because a string_view need not end in a null character.
    const auto text = [](std::string_view digits) {
        return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    };
    ui_->Edit1->setText(text(kOrbPriceDefault));
    ui_->Edit2->setText(text(kOrbCountDefault));
    ui_->Edit3->setText(text(kStonePrice1Default));
    ui_->Edit4->setText(text(kStonePrice5Default));
    ui_->Edit5->setText(text(kStoneCountDefault));
    ui_->Memo1->clear();
    ui_->Memo2->clear();
    // Index 0 stands for level 2, so a level is already chosen at the first click.
    ui_->RadioGroup1->setItemIndex(0);
    ui_->RadioGroup2->setItemIndex(0);
}

void TForm1::Button2Click(QObject* /*sender*/)
{
    const std::int64_t price = FieldValue(ui_->Edit1);
    const std::int64_t count = FieldValue(ui_->Edit2);
    const int levelIndex = ui_->RadioGroup1->itemIndex();
    const vendrel::calc::ReportLines lines = vendrel::calc::BuildOrbReport(price, count, levelIndex);
    // An index outside the table gives an empty report. Without this test a group with nothing
    // selected (index -1) would wipe the previous result from the memo.
    if (vendrel::calc::IsValidLevelIndex(levelIndex)) {
        vendrel::platform::ReplaceLines(ui_->Memo1, lines);
    }
}

void TForm1::Button3Click(QObject* /*sender*/)
{
    const std::int64_t priceLevel1 = FieldValue(ui_->Edit3);
    const std::int64_t priceLevel5 = FieldValue(ui_->Edit4);
    const std::int64_t count = FieldValue(ui_->Edit5);
    const int levelIndex = ui_->RadioGroup2->itemIndex();
    const vendrel::calc::ReportLines lines =
        vendrel::calc::BuildStoneReport(priceLevel1, priceLevel5, count, levelIndex);
    if (vendrel::calc::IsValidLevelIndex(levelIndex)) {
        vendrel::platform::ReplaceLines(ui_->Memo2, lines);
    }
}

void TForm1::Edit1KeyPress(QObject* /*sender*/, char& key)
{
    DigitsOnly(key);
}

void TForm1::Edit2KeyPress(QObject* /*sender*/, char& key)
{
    DigitsOnly(key);
}

void TForm1::Edit3KeyPress(QObject* /*sender*/, char& key)
{
    DigitsOnly(key);
}

void TForm1::Edit4KeyPress(QObject* /*sender*/, char& key)
{
    DigitsOnly(key);
}

void TForm1::Edit5KeyPress(QObject* /*sender*/, char& key)
{
    DigitsOnly(key);
}

void TForm1::N2Click(QObject* /*sender*/)
{
    if (auto* application = vendrel::platform::Application::Instance()) {
        application->Terminate();
    }
}

void TForm1::N3Click(QObject* /*sender*/)
{
    ShowInFront(Form2);
}

void TForm1::PlannerCommandClick(QObject* /*sender*/)
{
    ShowInFront(planner_);
}
