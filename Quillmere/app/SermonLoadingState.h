#pragma once
// The loading state belongs to the sermon assistant; the model keeps its old include path.
#include "sermon-assistant/SermonLoadingState.h"
