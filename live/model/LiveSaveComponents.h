#pragma once
// The saved components of the live features that the game's start-up back-fills into older saves: one
// include for the start-up and the world views. Each feature's components have a file of their own.

#include "live/model/DailyForgeComponent.h"
#include "live/model/LoginComponent.h"
#include "live/model/QuestComponent.h"
#include "live/model/TutorialComponent.h"
#include "live/model/WheelComponent.h"
