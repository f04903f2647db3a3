/*
 * Keeps the fields of a plan for every family, plus those of an opened link, and turns whichever
 * are shown into an answer. Each change goes through Recompute, which reads the fields and either
 * publishes their problems at once or hands a request to Start; the planning runs on a pool thread
 * and its result comes back to Finish. One run goes at a time, with at most one request waiting,
 * and a generation number tells a stale result from a current one. Own fields, the chosen family
 * and the checklists persist in QSettings; a link's fields do so only once kept.
 */
#include "PlannerModel.h"

#include "vendrel/plantext/PlanLink.h"
#include "vendrel/plantext/PlanText.h"

#include <QSettings>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

using vendrel::calc::Family;
using vendrel::calc::LevelTexts;
using vendrel::calc::PlanFields;

using vendrel::calc::kKeptChecklists;

// Where a family stands in Families(); none for a family not among them.
std::optional<std::size_t> IndexOf(const Family* family)
{
    const auto families = vendrel::calc::Families();
    // Compares addresses, not names: only the very objects that Families() points to are found,
    // and a copy of one or a null pointer gives none.
    const auto found = std::find(families.begin(), families.end(), family);
    if (found == families.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - families.begin());
}

QString NameOf(const Family& family)
{
    return QString::fromUtf8(family.name.data(), static_cast<qsizetype>(family.name.size()));
}

// Where the family chosen is kept.
QString FamilyKey()
{
    return QStringLiteral("planner/") + QString::fromLatin1(vendrel::calc::kFamilyKey);
}

QString Key(const Family& family, std::string_view name)
{
    // The two-argument arg() fills both places in one pass, so a percent sign in the family's name
    // is never taken for a place marker.
    return QStringLiteral("planner/%1/%2").arg(NameOf(family), QString::fromLatin1(name));
}

// The counterpart of ReadList: entry 0 holds level 1, and the list has to come out kMaxLevel long,
// or ReadList will refuse it at the next start.
QStringList ListOf(const LevelTexts& texts)
{
    QStringList list;
    for (int level = vendrel::calc::kMinItemLevel; level <= vendrel::calc::kMaxLevel; ++level) {
        list.append(QString::fromStdString(texts[vendrel::calc::At(level)]));
    }
    return list;
}

// A kept column, when it is one text per level; anything else found in the
// file leaves the column as it is.
void ReadList(const QVariant& value, LevelTexts& texts)
{
    if (value.typeId() != QMetaType::QStringList) {
        return;
    }
    const QStringList list = value.toStringList();
    if (list.size() != vendrel::calc::kMaxLevel) {
        return;
    }
    for (int level = vendrel::calc::kMinItemLevel; level <= vendrel::calc::kMaxLevel; ++level) {
        texts[vendrel::calc::At(level)] = list[level - 1].toStdString();
    }
}

// A key that was never written gives an invalid QVariant, which fails the type test, so the
// default already in `text` stays.
void ReadText(const QVariant& value, std::string& text)
{
    if (value.typeId() == QMetaType::QString) {
        text = value.toString().toStdString();
    }
}

void ReadFlag(const QVariant& value, bool& flag)
{
    if (value.typeId() == QMetaType::Bool) {
        // A settings store in INI format gives a saved bool back as the text "true" or "false", so
        // both forms are taken. Other values leave the default alone.
        flag = value.toBool();
    } else if (value == QLatin1String("true") || value == QLatin1String("false")) {
        flag = value == QLatin1String("true");
    }
}

} // namespace

// What a run hands from its pool thread to Finish: either `plan` or `failure` is set, with the
// generation it was started for.
struct PlannerModel::Result {
    std::uint64_t generation = 0;
    std::string planKey; // the request's link
    std::optional<vendrel::calc::Plan> plan;
    std::string failure;
};

PlannerModel::PlannerModel(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings))
{
    busyTimer_.setSingleShot(true);
    busyTimer_.setInterval(vendrel::calc::kBusyDelayMs);
    connect(&busyTimer_, &QTimer::timeout, this, [this] { SetBusy(true); });
    connect(&watcher_, &QFutureWatcher<std::shared_ptr<Result>>::finished, this, &PlannerModel::Finish);
    // Load has to come first: Recompute reads the shown fields, and own_ has no entries until Load
    // fills it.
    Load();
    Recompute();
}

// Defined here, where QSettings is a complete type, as destroying the settings' unique_ptr
// requires.
PlannerModel::~PlannerModel() = default;

const PlanFields& PlannerModel::Fields() const
{
    // An open link hides the family's own fields without touching them, so resetting link_ is
    // enough to bring them back.
    return link_ ? *link_ : own_[family_];
}

PlanFields& PlannerModel::Shown()
{
    return link_ ? *link_ : own_[family_];
}

void PlannerModel::Edit(const std::function<void(PlanFields&)>& change)
{
    PlanFields& fields = Shown();
    // The copy serves twice: it restores the family, and it lets an edit that changes nothing end
    // without a save, a signal or a new run.
    const PlanFields before = fields;
    change(fields);
    fields.family = before.family; // a family is chosen, never edited
    if (fields == before) {
        return;
    }
    // Edits to an open link stay in memory; KeepLink is what writes them to the settings.
    if (!link_) {
        SaveOwn(fields);
    }
    emit FieldsChanged();
    Recompute();
}

void PlannerModel::ChooseFamily(const Family& family)
{
    const auto index = IndexOf(&family);
    // Choosing the family already current still matters while a link is open: it closes the link
    // and returns to that family's own fields.
    if (!index || (!link_ && *index == family_)) {
        return;
    }
    family_ = *index;
    link_.reset();
    settings_->setValue(FamilyKey(), NameOf(family));
    emit FieldsChanged();
    Recompute();
}

std::optional<std::string> PlannerModel::OpenLink(const std::string& address)
{
    const vendrel::calc::LinkReading reading = vendrel::calc::ReadPlanLink(address);
    // An unreadable address leaves the shown fields and the answer as they were; only the error
    // text goes back to the caller.
    if (!reading.link) {
        return reading.error;
    }
    link_ = vendrel::calc::FieldsOfLink(*reading.link);
    emit FieldsChanged();
    Recompute();
    return std::nullopt;
}

void PlannerModel::ReturnToOwn()
{
    if (!link_) {
        return;
    }
    link_.reset();
    emit FieldsChanged();
    Recompute();
}

void PlannerModel::KeepLink()
{
    if (!link_) {
        return;
    }
    // Copied because link_ is reset below, before the last uses of these fields.
    const PlanFields kept = *link_;
    family_ = IndexOf(kept.family).value_or(family_);
    own_[family_] = kept;
    link_.reset();
    SaveOwn(kept);
    settings_->setValue(FamilyKey(), NameOf(*kept.family));
    emit FieldsChanged();
    Recompute();
}

void PlannerModel::Load()
{
    for (const Family* family : vendrel::calc::Families()) {
        PlanFields fields = vendrel::calc::DefaultPlanFields(*family);
        for (const auto& [key, text] : vendrel::calc::kTextKeys) {
            ReadText(settings_->value(Key(*family, key)), fields.*text);
        }
        for (const auto& [key, flag] : vendrel::calc::kFlagKeys) {
            ReadFlag(settings_->value(Key(*family, key)), fields.*flag);
        }
        for (const vendrel::calc::ColumnKey& column : vendrel::calc::kColumnKeys) {
            ReadList(settings_->value(Key(*family, column.key)), fields.*column.texts);
        }
        // own_ is filled in the order of Families(), so an index from IndexOf fits both.
        own_.push_back(std::move(fields));
    }
    const QVariant chosen = settings_->value(FamilyKey());
    if (chosen.typeId() == QMetaType::QString) {
        // A saved name that matches no family falls back to the first one.
        family_ = IndexOf(vendrel::calc::FamilyByName(chosen.toString().toStdString())).value_or(0);
    }
}

void PlannerModel::SaveOwn(const PlanFields& fields)
{
    const Family& family = *fields.family;
    for (const auto& [key, text] : vendrel::calc::kTextKeys) {
        settings_->setValue(Key(family, key), QString::fromStdString(fields.*text));
    }
    for (const auto& [key, flag] : vendrel::calc::kFlagKeys) {
        settings_->setValue(Key(family, key), fields.*flag);
    }
    for (const vendrel::calc::ColumnKey& column : vendrel::calc::kColumnKeys) {
        settings_->setValue(Key(family, column.key), ListOf(fields.*column.texts));
    }
}

void PlannerModel::Recompute()
{
    // Counted up even when the fields turn out unreadable, so that a run still under way no longer
    // matches and Finish drops its result.
    ++generation_;
    vendrel::calc::FieldsReading reading = vendrel::calc::ReadPlanFields(Fields(), vendrel::calc::kNoBreakSeparator);
    if (!reading.request) {
        waiting_.reset();
        answer_ = PlannerAnswer{std::move(reading.problems), std::nullopt, {}, {}};
        busyTimer_.stop();
        SetBusy(false);
        // Comes after answer_ is set, since it sizes the marks by the answer's plan, and before
        // the signal, so that listeners find marks that fit the answer.
        LoadDone();
        emit AnswerChanged();
        return;
    }
    // Replaces a request still waiting. If generation 5 is running and edits make 6, 7 and 8, only
    // 8 runs next.
    waiting_.emplace(generation_, std::move(*reading.request));
    if (!running_) {
        Start();
    }
}

// Needs a waiting request and no run under way; Recompute and Finish check both before calling.
void PlannerModel::Start()
{
    const std::uint64_t generation = waiting_->first;
    vendrel::calc::PlanRequest request = std::move(waiting_->second);
    waiting_.reset();
    // Written before the request is moved into the task. It later finds the plan's checklist.
    std::string planKey = vendrel::calc::WritePlanLink(vendrel::calc::LinkOfRequest(request));
    running_ = true;
    // When Finish starts a follow-up run, the delay is not begun again and a busy sign already
    // shown stays, so quick successive edits neither postpone it nor make it flicker.
    if (!busyTimer_.isActive() && !busy_) {
        busyTimer_.start();
    }
    // The task captures copies and not the model, so the fields may change while it runs.
    watcher_.setFuture(QtConcurrent::run([generation, planKey = std::move(planKey), request = std::move(request)] {
        auto result = std::make_shared<Result>();
        result->generation = generation;
        result->planKey = planKey;
        try {
            vendrel::calc::Plan plan = vendrel::calc::MakePlan(request);
            if (plan.Possible()) {
                result->plan = std::move(plan);
            } else {
                result->failure = vendrel::calc::ShortageMessage(*plan.shortage, vendrel::calc::kNoBreakSeparator);
            }
        } catch (const std::exception& error) {
            // The fields were read by the planner's own rule, so this is a
            // fault of the program: say so, and keep the reason for a report.
            qWarning("the planner failed: %s", error.what());
            result->failure = vendrel::calc::kPlannerFault;
        }
        return result;
    }));
}

void PlannerModel::Finish()
{
    const std::shared_ptr<Result> result = watcher_.result();
    // Cleared before Start, which sets it again for the next run.
    running_ = false;
    if (waiting_) {
        Start(); // a newer request came while this one ran: this answer is stale
        return;
    }
    busyTimer_.stop();
    SetBusy(false);
    // For example, run 5 is under way when an edit makes the fields unreadable: the generation
    // becomes 6 and nothing waits, so result 5 ends here.
    if (result->generation != generation_) {
        return; // the fields went wrong meanwhile, and the answer already says so
    }
    PlannerAnswer answer;
    if (result->plan) {
        answer.planKey = std::move(result->planKey);
    }
    answer.plan = std::move(result->plan);
    answer.failure = std::move(result->failure);
    answer_ = std::move(answer);
    LoadDone();
    emit AnswerChanged();
}

void PlannerModel::SetBusy(bool busy)
{
    if (busy_ != busy) {
        busy_ = busy;
        emit BusyChanged(busy);
    }
}

void PlannerModel::SetDone(std::size_t index, bool done)
{
    // An index beyond the current plan's lines is ignored, and a mark that does not change is not
    // written again.
    if (index < done_.size() && done_[index] != done) {
        done_[index] = done;
        SaveDone();
        emit DoneChanged();
    }
}

void PlannerModel::ResetDone()
{
    std::fill(done_.begin(), done_.end(), false);
    SaveDone();
    emit DoneChanged();
}

// The checklists are kept as a list, the latest plan first: each a plan's
// link and a '0' or '1' per line.
void PlannerModel::LoadDone()
{
    // One mark for each step and each purchase: 4 steps and 3 purchases make 7. Without a plan
    // there are no marks.
    const std::size_t lines = answer_.plan ? answer_.plan->steps.size() + answer_.plan->shopping.size() : 0;
    done_.assign(lines, false);
    if (lines == 0) {
        return;
    }
    const QString key = QString::fromStdString(answer_.planKey);
    const int size = settings_->beginReadArray(QStringLiteral("planner/checklists"));
    for (int i = 0; i < size && i < kKeptChecklists; ++i) {
        settings_->setArrayIndex(i);
        if (settings_->value(QStringLiteral("plan")).toString() != key) {
            continue;
        }
        const QString marks = settings_->value(QStringLiteral("done")).toString();
        // Marks of another length cannot be matched to the lines, so all stay undone.
        if (static_cast<std::size_t>(marks.size()) == lines) {
            for (std::size_t line = 0; line < lines; ++line) {
                done_[line] = marks[static_cast<qsizetype>(line)] == QLatin1Char('1');
            }
        }
        // Leaves the loop rather than the function, because endArray must still run: without it,
        // later keys would be read and written inside this array.
        break;
    }
    settings_->endArray();
}

void PlannerModel::SaveDone()
{
    const QString key = QString::fromStdString(answer_.planKey);
    QString marks;
    for (const bool done : done_) {
        marks += done ? QLatin1Char('1') : QLatin1Char('0');
    }
    // The current plan goes first and its older entry is skipped below, so each save moves it to
    // the front, and once the list is full the plan saved longest ago drops out.
    std::vector<std::pair<QString, QString>> kept{{key, marks}};
    const int size = settings_->beginReadArray(QStringLiteral("planner/checklists"));
    for (int i = 0; i < size && static_cast<int>(kept.size()) < kKeptChecklists; ++i) {
        settings_->setArrayIndex(i);
        const QString plan = settings_->value(QStringLiteral("plan")).toString();
        if (plan != key && !plan.isEmpty()) {
            kept.emplace_back(plan, settings_->value(QStringLiteral("done")).toString());
        }
    }
    settings_->endArray();
    // The old entries are all in `kept` by now. Removing the array first keeps entries past the
    // new size from lingering in the settings.
    settings_->remove(QStringLiteral("planner/checklists"));
    settings_->beginWriteArray(QStringLiteral("planner/checklists"), static_cast<int>(kept.size()));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        settings_->setArrayIndex(static_cast<int>(i));
        settings_->setValue(QStringLiteral("plan"), kept[i].first);
        settings_->setValue(QStringLiteral("done"), kept[i].second);
    }
    settings_->endArray();
}

QByteArray PlannerModel::Geometry() const
{
    const QVariant value = settings_->value(QStringLiteral("planner/geometry"));
    // An absent value, or one of another type, gives an empty array.
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void PlannerModel::SetGeometry(const QByteArray& geometry)
{
    settings_->setValue(QStringLiteral("planner/geometry"), geometry);
}
