/*
 * Reads and writes a node's scale; without a node, writes are ignored and reads return End.
 */
#include "shell/ui/ScaleTrans.h"

#include "engine/scene/Node.h"
#include "shell/ui/Trans.h"

void ScaleTrans::Value(engine::Vec3 value) {
    if (!ParantTrans || !ParantTrans->Object()) return;
    // Start is the world scale when the Trans is not local.
    Start = ObjData();
    End = value;
}

void ScaleTrans::ObjData(engine::Vec3 value) {
    if (engine::Node* node = ParantTrans ? ParantTrans->Object() : nullptr) node->SetLocalScale(value);
}

engine::Vec3 ScaleTrans::ObjData() const {
    engine::Node* node = ParantTrans ? ParantTrans->Object() : nullptr;
    if (!node) return End;
    return ParantTrans->m_isLocal ? node->LocalScale() : node->LossyScale();
}
