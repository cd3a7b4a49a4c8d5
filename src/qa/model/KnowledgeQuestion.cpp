/*
 * Sets the inherited type to 0 on construction, so every KnowledgeQuestion starts as kind 0.
 */
#include "qa/model/KnowledgeQuestion.h"

#include "qa/model/Knowledge.h"
#include "qa/model/SystemAnswer.h"
#include "qa/model/SystemOption.h"
#include "qa/model/SystemResolving.h"
#include "qa/model/SystemTalking.h"

namespace kelvo {

KnowledgeQuestion::KnowledgeQuestion() { type = 0; }
KnowledgeQuestion::~KnowledgeQuestion() = default;

}  // namespace kelvo
