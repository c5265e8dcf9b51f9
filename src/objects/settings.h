#pragma once
#include "objects/objects.h"
