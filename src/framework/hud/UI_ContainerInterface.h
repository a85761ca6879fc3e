#pragma once
// A row of slot widgets generated from a template, whose pointer and drag
// events it re-sends as its own, with the widget that had them. One widget
// at a time may be selected.
//
// The template is a recipe that builds one widget (a T on the root it is
// handed); copies go under m_SlotsParent, named after the recipe with their
// 1-based position. Regenerating destroys the widgets made before.
#include "framework/core/Message.h"
#include "framework/hud/UI_Slot.h"
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <string>
#include <vector>

namespace Travane
{

// What a slot widget knows of the interface above it, whatever its type.
class UI_ContainerInterfaceBase : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_ContainerInterfaceBase)

public:
    virtual int WidgetCount() const = 0;
    virtual UI_Slot* WidgetAt(int index) const = 0;
};

template <class T>
class UI_ContainerInterface : public UI_ContainerInterfaceBase
{
public:
    Message<T*> SlotInterfaceRefresh;
    Message<T*, hf::PointerEventData*> SlotPointerDown;
    Message<T*, hf::PointerEventData*> SlotPointerUp;
    Message<hf::PointerEventData*, T*> SlotBeginDrag;
    Message<hf::PointerEventData*, T*> SlotDrag;
    Message<hf::PointerEventData*, T*> SlotEndDrag;

    // Set in the scene.
    hf::TemplateRef m_SlotTemplate;
    hf::Ref<hf::Transform> m_SlotsParent;
    int m_DefaultSlotCount = 0;
    // Kept for scenes that place a visible sample widget next to the recipe:
    // it is hidden after generation when set.
    bool m_DisableTemplateAfterGen = false;
    hf::Ref<hf::GameObject> m_TemplateObject;

    const std::vector<hf::Ref<T>>& SlotInterfaces() const { return m_SlotInterfaces; }
    T* Selected() const { return m_Selected.get(); }
    int SelectedIndex() const { return IndexOf(m_Selected.get()); }

    int WidgetCount() const override { return int(m_SlotInterfaces.size()); }
    UI_Slot* WidgetAt(int index) const override
    {
        return index >= 0 && index < WidgetCount() ? m_SlotInterfaces[size_t(index)].get() : nullptr;
    }

    bool GenerateSlots() { return GenerateSlots(m_DefaultSlotCount); }

    bool GenerateSlots(int count)
    {
        if (!m_SlotTemplate)
        {
            hf::Log::error("No slot template is provided, can't generate any slots.");
            return false;
        }
        if (!m_SlotsParent)
        {
            hf::Log::warning("The slots parent is not assigned. Will parent them under this object.");
            m_SlotsParent = hf::Ref<hf::Transform>(transform());
        }
        StopForwarding();
        RemoveOldWidgets();
        m_Selected = nullptr;
        m_SlotInterfaces.clear();
        m_SlotInterfaces.reserve(size_t(count > 0 ? count : 0));
        hf::Scene& scene = gameObject().scene();
        for (int i = 0; i < count; ++i)
        {
            hf::GameObject& copy = scene.instantiate(*m_SlotTemplate, m_SlotsParent.get());
            copy.setName(m_SlotTemplate->name + std::to_string(i + 1));
            T* widget = copy.template getComponent<T>();
            if (!widget)
                continue;
            m_SlotInterfaces.emplace_back(widget);
            Forward(*widget);
        }
        if (hf::GameObject* sample = m_TemplateObject.get(); sample && m_DisableTemplateAfterGen)
            sample->setActive(false);
        return true;
    }

    void Select(int index)
    {
        if (index < 0 || index >= WidgetCount())
            return;
        T* widget = m_SlotInterfaces[size_t(index)].get();
        if (!widget || widget == m_Selected.get())
            return;
        if (T* previous = m_Selected.get())
            previous->Deselect();
        m_Selected = hf::Ref<T>(widget);
        widget->Select();
    }

    void Select(T* widget)
    {
        if (widget == m_Selected.get())
            return;
        if (const int index = IndexOf(widget); index >= 0)
            Select(index);
    }

    void DeselectAll()
    {
        for (const hf::Ref<T>& widget : m_SlotInterfaces)
            if (widget)
                widget->Deselect();
        m_Selected = nullptr;
    }

    int IndexOf(const UI_Slot* widget) const
    {
        for (size_t i = 0; i < m_SlotInterfaces.size(); ++i)
            if (widget && m_SlotInterfaces[i].get() == widget)
                return int(i);
        return -1;
    }

    void onDestroy() override { StopForwarding(); }

private:
    // Widgets are only ever T, so the casts below are safe.
    void OnRefresh(UI_Slot* const& s) { SlotInterfaceRefresh.Send(static_cast<T*>(s)); }
    void OnPointerDown(UI_Slot* const& s, hf::PointerEventData* const& e) { SlotPointerDown.Send(static_cast<T*>(s), e); }
    void OnPointerUp(UI_Slot* const& s, hf::PointerEventData* const& e) { SlotPointerUp.Send(static_cast<T*>(s), e); }
    void OnBeginDrag(hf::PointerEventData* const& e, UI_Slot* const& s) { SlotBeginDrag.Send(e, static_cast<T*>(s)); }
    void OnDrag(hf::PointerEventData* const& e, UI_Slot* const& s) { SlotDrag.Send(e, static_cast<T*>(s)); }
    void OnEndDrag(hf::PointerEventData* const& e, UI_Slot* const& s) { SlotEndDrag.Send(e, static_cast<T*>(s)); }

    void Forward(T& w)
    {
        using Self = UI_ContainerInterface<T>;
        w.Refresh.AddListener({this, &Self::OnRefresh});
        w.PointerDown.AddListener({this, &Self::OnPointerDown});
        w.PointerUp.AddListener({this, &Self::OnPointerUp});
        w.BeginDrag.AddListener({this, &Self::OnBeginDrag});
        w.Drag.AddListener({this, &Self::OnDrag});
        w.EndDrag.AddListener({this, &Self::OnEndDrag});
    }

    void StopForwarding()
    {
        using Self = UI_ContainerInterface<T>;
        for (const hf::Ref<T>& ref : m_SlotInterfaces)
            if (T* w = ref.get())
            {
                w->Refresh.RemoveListener({this, &Self::OnRefresh});
                w->PointerDown.RemoveListener({this, &Self::OnPointerDown});
                w->PointerUp.RemoveListener({this, &Self::OnPointerUp});
                w->BeginDrag.RemoveListener({this, &Self::OnBeginDrag});
                w->Drag.RemoveListener({this, &Self::OnDrag});
                w->EndDrag.RemoveListener({this, &Self::OnEndDrag});
            }
    }

    // From the last child back, every child carrying a T goes at once; the
    // first one without (the sample, a frame, a label) stops the removal.
    void RemoveOldWidgets()
    {
        hf::Transform& parent = *m_SlotsParent;
        for (int i = int(parent.children().size()) - 1; i >= 0; --i)
        {
            hf::GameObject& child = parent.children()[size_t(i)]->gameObject();
            if (&child == m_TemplateObject.get() || !child.template getComponent<T>())
                break;
            // Destruction takes effect at the end of the frame; meanwhile the
            // old widget leaves the layout.
            child.setActive(false);
            gameObject().scene().destroy(child);
        }
    }

    std::vector<hf::Ref<T>> m_SlotInterfaces;
    hf::Ref<T> m_Selected;
};

} // namespace Travane
