// The LV2 entry points of orcantalo.lv2: the descriptor the host finds by lv2_descriptor, each
// call handed to a ConverterPlugin. A plugin that cannot be created is reported to the host as
// a null handle.

#include <lv2/core/lv2.h>

#include "plugin/ConverterPlugin.h"

namespace {

using cantalo::ConverterPlugin;

constexpr char kUri[] = "https://orvantis.example/cantalo/plugins/orcantalo";

ConverterPlugin* Of(LV2_Handle handle)
{
    return static_cast<ConverterPlugin*>(handle);
}

LV2_Handle Instantiate(const LV2_Descriptor*, double rate, const char*,
                       const LV2_Feature* const* features)
{
    return ConverterPlugin::Create(rate, features).release();
}

void ConnectPort(LV2_Handle handle, uint32_t port, void* data)
{
    Of(handle)->Connect(port, data);
}

void Activate(LV2_Handle handle)
{
    Of(handle)->Activate();
}

void Run(LV2_Handle handle, uint32_t frames)
{
    Of(handle)->Run(frames);
}

void Deactivate(LV2_Handle handle)
{
    Of(handle)->Deactivate();
}

void Cleanup(LV2_Handle handle)
{
    delete Of(handle);
}

const void* ExtensionData(const char*)
{
    return nullptr;
}

const LV2_Descriptor kDescriptor = {kUri, Instantiate, ConnectPort, Activate,
                                    Run,  Deactivate,  Cleanup,     ExtensionData};

} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &kDescriptor : nullptr;
}
