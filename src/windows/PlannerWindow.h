#pragma once

// The planner's own window, opened from the main window's menu: the fields of
// a plan (PlannerModel keeps them and asks the library), its answer, the
// checklist of done steps, and the way in and out by the page's links. Its
// controls come from PlannerWindow.ui; the rows of levels are made from the
// library's level range.

#include <QMainWindow>

#include <array>
#include <memory>
#include <vector>

#include "vendrel/plantext/PlanFields.h"

class PlannerModel;
class QLabel;
class QLineEdit;
class QSettings;

namespace Ui {
class PlannerWindow;
}

class PlannerWindow : public QMainWindow {
    Q_OBJECT

public:
    // Keeps its values in the user's settings of the program.
    explicit PlannerWindow(QWidget* parent);
    PlannerWindow(std::unique_ptr<QSettings> settings, QWidget* parent);
    ~PlannerWindow() override;

    Ui::PlannerWindow& Controls() { return *ui_; }
    PlannerModel& Model() { return *model_; }
    // The field of a per-level column (Price, Owned, Sell, Want) at a level;
    // none where the column has no field (the order at level 1).
    QLineEdit* LevelField(vendrel::calc::Field column, int level) const;

    // "Открыть ссылку…" without its dialog: what the player pasted.
    void OpenLink(const QString& address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct LevelRow {
        int level = 0;
        QLabel* label = nullptr;
        std::array<QLineEdit*, 4> fields{}; // by kColumns
    };

    void BuildLevelRows();
    void Connect();
    void ShowFields();
    void ShowProblems();
    void ShowAnswer();
    void ShowDone();
    void ShowStatus();
    void AskForLink();
    void MoveFromField(QLineEdit* field, int rows);

    std::unique_ptr<Ui::PlannerWindow> ui_;
    PlannerModel* model_ = nullptr;
    std::vector<LevelRow> rows_;
    QString linkError_;
    bool filling_ = false; // while the lists are filled from the answer
};
