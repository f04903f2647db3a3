#pragma once

// The About window: version, author, and two addresses that open in the
// browser and show a prompt while the pointer is over them.

#include "vendrel/platform/Form.h"

#include <memory>

namespace Ui {
class TForm2;
}

class TForm2 : public vendrel::platform::Form {
    Q_OBJECT

public:
    explicit TForm2(QWidget* owner);
    ~TForm2() override;

    Ui::TForm2& Controls() { return *ui_; }

    void Label6Click(QObject* sender);
    void Label7Click(QObject* sender);
    void Label6MouseEnter(QObject* sender);
    void Label6MouseLeave(QObject* sender);
    void Label7MouseEnter(QObject* sender);
    void Label7MouseLeave(QObject* sender);

private:
    std::unique_ptr<Ui::TForm2> ui_;
};

extern TForm2* Form2;
