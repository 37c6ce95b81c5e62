#include "engine/Primes.h"

// Not wired yet: the list controls of the image-properties and mapping dialogs come with the
// user-interface layer. Until then the computed items go nowhere; GenerateWH and GenerateWHmap
// still keep SQ, SQmap and the side bounds current.
void FillPossibleSizeList(int, int, const std::vector<PossibleSizeItem> &)
{
}
