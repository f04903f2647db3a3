#pragma once

// The main window: the orb calculator, the stone calculator and a third tab
// with a clan advertisement, under a menu that closes the program or shows
// the About window. Its controls come from Unit1.ui; its handlers convert
// the fields, call the calculators and show their lines.

#include "vendrel/platform/Form.h"

#include <memory>

namespace Ui {
class TForm1;
}

class TForm1 : public vendrel::platform::Form {
    Q_OBJECT

public:
    explicit TForm1(QWidget* owner);
    ~TForm1() override;

    // The controls of the form description, by their names.
    Ui::TForm1& Controls() { return *ui_; }

    void FormCreate(QObject* sender);
    void Button2Click(QObject* sender);
    void Edit1KeyPress(QObject* sender, char& key);
    void Edit2KeyPress(QObject* sender, char& key);
    void Button3Click(QObject* sender);
    void Edit3KeyPress(QObject* sender, char& key);
    void Edit4KeyPress(QObject* sender, char& key);
    void Edit5KeyPress(QObject* sender, char& key);
    void N2Click(QObject* sender);
    void N3Click(QObject* sender);
    // Shows the planner's window, made the first time it is asked for.
    void PlannerCommandClick(QObject* sender);

private:
    std::unique_ptr<Ui::TForm1> ui_;
    class PlannerWindow* planner_ = nullptr;
};

extern TForm1* Form1;
