#pragma once
// The game scene's advertising object. It holds nothing and does nothing: every advertisement
// goes through SDKManager. The game controller keeps a reference to it.

#include "engine/scene/behaviour.h"

class AdManager : public engine::Behaviour {};
