/*
 * Finds a scene's unlock flags and raises the two currency flags from a balance, doing nothing
 * when the flags are null.
 */
#include "live/model/UnlockFeatureComponent.h"

#include "runtime/entity/Scene.h"

namespace forge {

UnlockFeatureComponent* UnlockFeatureComponentSystem::Flags(Scene* scene) {
    return scene ? scene->GetComponent<UnlockFeatureComponent>() : nullptr;
}

void UnlockFeatureComponentSystem::CheckCurrencyDiamondUnlock(UnlockFeatureComponent* flags, double amount) {
    // An amount of 0 or less changes nothing, so spending the whole balance later keeps the flag
    // set.
    if (flags && amount > 0 && !flags->isCurrencyDiamondUnlock) flags->isCurrencyDiamondUnlock = true;
}

void UnlockFeatureComponentSystem::CheckCurrencyHammerCoinUnlock(UnlockFeatureComponent* flags, double amount) {
    if (flags && amount > 0 && !flags->isCurrencyHammerCoinUnlock) flags->isCurrencyHammerCoinUnlock = true;
}

}  // namespace forge
