// Part 2 of the table codec (see TableCodec.h).
#define FORGE_TABLEGEN_PART 2
#include "tools/tablegen/TableCodec.h"

namespace forge::tablegen {

FORGE_TABLEGEN_CODEC_PART(2)

}  // namespace forge::tablegen
