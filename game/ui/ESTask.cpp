/*
 * Fills the quest panel from the current quest and claims its reward on a tap. Refresh settles
 * visibility and the reward, then starts RefreshCount, which writes the text, waits for the
 * progress bar and only then switches the claim state. The quest events find the open panel and
 * lead back into these two. Both store the quest in self->quest, which the tap claims and the
 * finger's rules test.
 */
#include "game/ui/ESTask.h"

#include <string>
#include <vector>

#include "game/model/GameTables.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/QuestSystem.h"
#include "game/save/RewardHelper.h"
#include "game/ui/UIMain.h"
#include "game/views/GuideFingerLoad.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/util/CsFormat.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"

namespace forge {

FORGE_WIDGET_VIEW(ESTaskViewComponent);

ESTaskViewComponent* ESTask::View() { return GetComponent<ESTaskViewComponent>(); }

namespace {

using TaskExt = ViewBehaviourExtension;

bool IsDiamondReward(const DocReward& reward) { return reward.Type == ERewardType::Diamond; }

// The quest text's three arguments: a play-time quest shows minutes with one decimal, the others whole
// numbers.
std::vector<FormatArg> QuestTextArgs(const Quest* quest, const DocQuest& row) {
    if (row.Type == QuestType::GameTime) {
        // Both numbers are divided by 60 as floats to keep the fraction: progress 90 of 300 reads
        // 1.5 and 5.0.
        return {CsFormat("{0:F1}", static_cast<float>(quest->progress) / 60.0f),
                CsFormat("{0:F1}", static_cast<float>(row.Count) / 60.0f), row.Param};
    }
    return {quest->progress, row.Count, row.Param};
}

// A null or disposed quest counts as not finished, so callers can pass what a Ref holds without
// checking it.
bool IsFirstQuestFinished(const Quest* quest) {
    return quest && !quest->IsDisposed() && quest->configId == GameTables().TbQuestConfig.FirstQuest() &&
           QuestQuery::IsFinish(quest);
}

}  // namespace

void ESTaskSystem::RegisterUIEvent(ESTask* self) {
    ESTaskViewComponent* view = self ? self->View() : nullptr;
    eng::Button* claim = view ? view->E_TaskCompleteButton() : nullptr;
    if (!claim) return;
    // Registering again must not leave two listeners, or one tap would claim twice.
    claim->onClick.RemoveAllListeners();
    claim->onClick.AddListener(WhileAlive(self, [](ESTask* task) { ClickGetReward(task); }));
}

void ESTaskSystem::ShowWindow(ESTask* self, Entity*) { Refresh(self); }

void ESTaskSystem::SetActive(ESTask* self, bool on) {
    if (ESTaskViewComponent* view = self->View()) TaskExt::SetActiveEx(view->uiTransform.Get(), on);
}

void ESTaskSystem::Refresh(ESTask* self) {
    ESTaskViewComponent* view = self->View();
    Quest* quest = QuestHelper::GetCurQuest(self);
    const DocQuest* row = quest ? QuestQuery::DocData(quest) : nullptr;
    // A rewarded quest hides the panel even while it is still the current one. On this path
    // self->quest keeps its earlier value.
    if (!view || !row || quest->isGetReward) {
        SetActive(self, false);
        return;
    }
    self->quest = quest;
    SetActive(self, true);
    const bool diamond = IsDiamondReward(row->Reward);
    TaskExt::SetActiveEx(view->EG_Diamond(), diamond);
    // Every reward type other than Diamond uses the coin group, and the amount goes into the text
    // of the same group.
    TaskExt::SetActiveEx(view->EG_Coin(), !diamond);
    const std::string amount = NumberUnitConversion::ToUnit(RewardHelper::GetRewardValue(SceneHelper::DomainScene(self), row->Reward), 1000);
    if (eng::Text* text = diamond ? view->E_UnDiamondTextText() : view->E_UnCoinTextText()) text->SetText(amount);
    // Not waited for: Refresh can return while the bar is still filling and the claim button still
    // shows its earlier state.
    RefreshCount(self).StartDetached();
}

CoTask<> ESTaskSystem::RefreshCount(Ref<ESTask> self) {
    ESTaskViewComponent* view = self->View();
    Quest* quest = QuestHelper::GetCurQuest(self.get());
    const DocQuest* row = quest ? QuestQuery::DocData(quest) : nullptr;
    if (!view || !row) {
        SetActive(self.get(), false);
        co_return;
    }
    self->quest = quest;
    const std::vector<FormatArg> args = QuestTextArgs(quest, *row);
    TextFieldHelper::SetTextL10N(view->E_TextText(), row->Info, args);
    // Taken before the wait, to be compared with the state after it.
    const bool finished = QuestQuery::IsFinish(quest);
    if (ESProgress* bar = view->ES_Progress()) {
        CoTask<> filled = ESProgressSystem::SetFillAmount(bar, QuestQuery::GetProgressPercentage(quest), true);
        co_await filled;
        // The panel may be disposed while the bar fills, so it is checked before anything of it is
        // read, and the view is then looked up again.
        if (self->IsDisposed()) co_return;
    }
    view = self->View();
    if (!view) co_return;
    // The quest may have moved on during the bar's rise: show what holds now.
    quest = QuestHelper::GetCurQuest(self.get());
    // With no current quest left this is false, and the unfinished group shows.
    const bool done = quest && QuestQuery::IsFinish(quest);
    TaskExt::SetActive(view->E_TaskCompleteButton(), done);
    TaskExt::SetActiveEx(view->EG_XingXing(), done);
    TaskExt::SetActiveEx(view->EG_TaskUnComplete(), !done);
    // The finger needs a finished quest on both sides of the wait. If the quest finishes during
    // the fill, finished is false and done is true: the claim button appears, but this run loads
    // no finger.
    if (done && finished) LoadGuideFinger(self).StartDetached();
}

// Claims the quest the panel shows, by its id, even if the chain has moved on. The claim runs game
// code, so the panel is checked again before its finger is refreshed.
void ESTaskSystem::ClickGetReward(ESTask* self) {
    Quest* quest = self->quest.get();
    if (quest && !quest->IsDisposed()) QuestHelper::GetQuestReward(self, quest->configId);
    if (!self->IsDisposed()) RefreshGuideFinger(self);
}

void ESTaskSystem::OnGetReward(ESTask* self, Quest* quest) {
    const DocQuest* row = quest ? QuestQuery::DocData(quest) : nullptr;
    UIMain* main = UIMainSystem::Of(self);
    ESCurrency* bar = main && main->View() ? main->View()->ESCurrency() : nullptr;
    ESTaskViewComponent* view = self->View();
    // The flight starts at the reward text, so its position is read before Refresh can rewrite or
    // hide the panel. A missing row, bar or view skips only the flight, and a type other than
    // Diamond or Money flies nothing.
    if (row && bar && view) {
        if (row->Reward.Type == ERewardType::Diamond) {
            if (eng::Text* from = view->E_UnDiamondTextText()) ESCurrencySystem::PlayDiamond(bar, from->GetNode().Position(), 10);
        } else if (row->Reward.Type == ERewardType::Money) {
            if (eng::Text* from = view->E_UnCoinTextText()) ESCurrencySystem::PlayMoney(bar, from->GetNode().Position(), 10);
        }
    }
    Refresh(self);
}

CoTask<> ESTaskSystem::LoadGuideFinger(Ref<ESTask> self) {
    if (!IsFirstQuestFinished(self->quest.get()) || self->esGuideFinger || self->guideObj) co_return;
    ESTaskViewComponent* view = self->View();
    eng::Node* parent = view ? view->EG_Guide() : nullptr;
    if (!parent) co_return;
    CoTask<bool> loaded = GuideFingerLoad::Into(self, kQuestClaimFinger, parent);
    // The quest may have been claimed during the load, so the new finger is shown or hidden by the
    // state that holds now.
    if (co_await loaded) RefreshGuideFinger(self.get());
}

void ESTaskSystem::RefreshGuideFinger(ESTask* self) {
    ESGuideFinger* finger = self->esGuideFinger.get();
    if (!finger || finger->IsDisposed()) return;
    // After a claim self->quest can still hold the finished first quest; comparing it with the
    // current quest hides the finger then.
    if (IsFirstQuestFinished(self->quest.get()) && QuestHelper::GetCurQuest(self) == self->quest.get()) {
        ESGuideFingerSystem::ShowWindow(finger);
    } else {
        ESGuideFingerSystem::HideWindow(finger);
    }
}

// --- the chain's events refresh the panel of the open main screen ---------------------------------------------

namespace {

// Returns null when the main window, its view or the panel is missing, and the handlers then do
// nothing.
ESTask* OpenQuestPanel(Scene* scene) {
    UIMain* main = UIMainSystem::Of(scene);
    UIMainViewComponent* view = main ? main->View() : nullptr;
    return view ? view->ESTask() : nullptr;
}

}  // namespace

FORGE_EVENT(QuestStartEventUIMainRefresh, SceneType::Client, QuestStartEvent) {
    if (ESTask* task = OpenQuestPanel(scene)) ESTaskSystem::Refresh(task);
    co_return;
}

FORGE_EVENT(QuestAddProgressEventUIMainRefresh, SceneType::Client, QuestAddProgressEvent) {
    // Progress changes neither the reward nor its amount, so only the count part runs.
    if (ESTask* task = OpenQuestPanel(scene)) ESTaskSystem::RefreshCount(task).StartDetached();
    co_return;
}

FORGE_EVENT(QuestGetRewardEventUIMainRefresh, SceneType::Client, QuestGetRewardEvent) {
    // The event's own quest is passed on, since the current quest may already be the next one.
    if (ESTask* task = OpenQuestPanel(scene)) ESTaskSystem::OnGetReward(task, a.data.get());
    co_return;
}

}  // namespace forge
