// The library set plus GoogleTest and GoogleMock, for the test programs.
#pragma once

#include "QmPrecompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
