#pragma once
#include "tests/options/ServiceSessionBench.h"

// The configuration page's commands on a multi-turn actuator.
class ConfigureBench : public ServiceSessionBench {};
