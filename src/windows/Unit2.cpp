/*
 * Fills the About window with the version and two addresses, and makes the address labels act as
 * links. While the pointer is over a label its caption is a prompt, and on leaving it the address
 * is put back. The addresses come from two small helpers shared by the constructor, the click
 * handlers and the leave handlers, so the address shown and the one opened cannot differ.
 */
#include "Unit2.h"

#include "Addresses.h"
#include "ui_Unit2.h"

#include "vendrel/calculators/Version.h"
#include "vendrel/platform/Events.h"

TForm2* Form2 = nullptr;

namespace {

using vendrel::platform::Bound;
using vendrel::platform::OnMouseClick;
using vendrel::platform::OnMouseEnter;
using vendrel::platform::OnMouseLeave;
using vendrel::platform::SetCaption;

QString ContactPage()
{
    return QString::fromUtf8(kContactPageAddress);
}

QString ClanSite()
{
    return QString::fromUtf8(kClanSiteAddress);
}

} // namespace

TForm2::TForm2(QWidget* owner) : Form(owner), ui_(std::make_unique<Ui::TForm2>())
{
    ui_->setupUi(this);
    ui_->Label2->setText(QString::fromLatin1(vendrel::calc::kVersion));
    ui_->Label6->setText(ContactPage());
    ui_->Label7->setText(ClanSite());
    ApplyDesign(ui_->Panel1);

    OnMouseClick(ui_->Label6, Bound(this, &TForm2::Label6Click));
    OnMouseClick(ui_->Label7, Bound(this, &TForm2::Label7Click));
    OnMouseEnter(ui_->Label6, Bound(this, &TForm2::Label6MouseEnter));
    OnMouseLeave(ui_->Label6, Bound(this, &TForm2::Label6MouseLeave));
    OnMouseEnter(ui_->Label7, Bound(this, &TForm2::Label7MouseEnter));
    OnMouseLeave(ui_->Label7, Bound(this, &TForm2::Label7MouseLeave));
}

// Needs the complete Ui::TForm2 from ui_Unit2.h, which the header only declares.
TForm2::~TForm2() = default;

void TForm2::Label6Click(QObject* /*sender*/)
{
    // The address is not read back from the label: during a click the pointer is over it, so its
    // caption is the prompt.
    vendrel::platform::OpenAddress(ContactPage());
}

void TForm2::Label7Click(QObject* /*sender*/)
{
    vendrel::platform::OpenAddress(ClanSite());
}

void TForm2::Label6MouseEnter(QObject* /*sender*/)
{
    SetCaption(ui_->Label6, QStringLiteral("Посетить страницу vk"));
}

void TForm2::Label6MouseLeave(QObject* /*sender*/)
{
    SetCaption(ui_->Label6, ContactPage());
}

void TForm2::Label7MouseEnter(QObject* /*sender*/)
{
    SetCaption(ui_->Label7, QStringLiteral("Посетить сайт клана)"));
}

void TForm2::Label7MouseLeave(QObject* /*sender*/)
{
    SetCaption(ui_->Label7, ClanSite());
}
