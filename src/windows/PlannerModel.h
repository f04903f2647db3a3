#pragma once

// What the planner window shows, without the window: each family's fields as
// the player typed them, a plan opened from a link (kept apart from the
// player's own values), the plan the library makes of them, computed off the
// GUI thread, and the checklist of done steps. Everything it keeps between
// runs goes through the QSettings it is given.

#include "vendrel/planner/Planner.h"
#include "vendrel/plantext/PlanFields.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSettings;

// What the fields currently give: the marked fields, or the plan, or why
// there is none.
struct PlannerAnswer {
    std::vector<vendrel::calc::FieldProblem> problems;
    std::optional<vendrel::calc::Plan> plan; // a possible plan
    std::string failure;                     // a shortage's sentence, or the planner's own fault
    std::string planKey;                     // the plan's link: what its checklist is kept under
};

class PlannerModel : public QObject {
    Q_OBJECT

public:
    // Reads the kept values from `settings`, which it then writes to.
    explicit PlannerModel(std::unique_ptr<QSettings> settings, QObject* parent = nullptr);
    ~PlannerModel() override;

    // The fields on show: a link's, or the player's own of the chosen family.
    const vendrel::calc::PlanFields& Fields() const;
    // Changes the fields on show and plans them again. A link's fields are
    // changed in its own copy, never in the player's values.
    void Edit(const std::function<void(vendrel::calc::PlanFields&)>& change);
    // Shows the player's own values of a family (leaving a link's plan).
    void ChooseFamily(const vendrel::calc::Family& family);

    // Opens the plan a page link holds, or answers the library's message for
    // a malformed link (and changes nothing).
    std::optional<std::string> OpenLink(const std::string& address);
    bool ShowingLink() const { return link_.has_value(); }
    // Back to the player's own values, as they were before the link; or the
    // link's values become the player's own of its family.
    void ReturnToOwn();
    void KeepLink();

    const PlannerAnswer& Answer() const { return answer_; }
    // Whether a plan is being computed for longer than a moment.
    bool Busy() const { return busy_; }
    // Whether a plan is being computed at all: the answer may still change.
    bool Computing() const { return running_ || waiting_.has_value(); }

    // The checklist: the plan's merge steps, then its purchases.
    const std::vector<bool>& Done() const { return done_; }
    void SetDone(std::size_t index, bool done);
    void ResetDone();

    // The window's saved geometry, kept with the values.
    QByteArray Geometry() const;
    void SetGeometry(const QByteArray& geometry);

signals:
    void FieldsChanged();
    void AnswerChanged();
    void BusyChanged(bool busy);
    void DoneChanged();

private:
    struct Result;

    vendrel::calc::PlanFields& Shown();
    void Load();
    void SaveOwn(const vendrel::calc::PlanFields& fields);
    void Recompute();
    void Start();
    void Finish();
    void SetBusy(bool busy);
    void LoadDone();
    void SaveDone();

    std::unique_ptr<QSettings> settings_;
    std::vector<vendrel::calc::PlanFields> own_; // one per family
    std::size_t family_ = 0;
    std::optional<vendrel::calc::PlanFields> link_;

    PlannerAnswer answer_;
    std::vector<bool> done_;
    bool busy_ = false;

    // The computation: the one running, and the latest request waiting for
    // it; answers of older requests are dropped.
    std::uint64_t generation_ = 0;
    std::optional<std::pair<std::uint64_t, vendrel::calc::PlanRequest>> waiting_;
    bool running_ = false; // from Start until its Finish
    QFutureWatcher<std::shared_ptr<Result>> watcher_;
    QTimer busyTimer_;
};
