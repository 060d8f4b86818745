// mixerfactory -- the choice of mixer and what stands in for one that cannot play.
#include "mixerfactory.h"

#include "silentmixer.h"

IMixer* OpenMixer(IMixer* pMixer, int MaxChannels)
{
    if (pMixer->Init(MaxChannels))
        return pMixer;
    delete pMixer;
    IMixer* pSilent = new SilentMixer();
    pSilent->Init(MaxChannels);
    return pSilent;
}
