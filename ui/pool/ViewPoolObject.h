#pragma once
// The mark every pooled view object carries: which pool it belongs to and whether it waits there now.

#include <string>

#include "platform/engine/core/Node.h"

namespace forge {

class ViewPoolObject final : public eng::Behaviour {
public:
    std::string Key;               // the address of the container stack it belongs to
    std::string PoolTemplatePath;  // the template name of the single-template pool it belongs to
    bool IsPooled = false;         // true while it waits in a pool
};

}  // namespace forge
