#pragma once

class CharacterAttribute;
class HeroCardInfoControl;

// A list of heroes a card page can step through: the heroes beside the page's hero.
class HeroCardInfoDataProvider {
public:
    virtual ~HeroCardInfoDataProvider() {}
    // The hero before (left) or after (right) the page's hero; null at either end or when
    // the page's hero is not listed.
    virtual CharacterAttribute* getLeftNeighbourhood(HeroCardInfoControl* page) = 0;
    virtual CharacterAttribute* getRightNeighbourhood(HeroCardInfoControl* page) = 0;
    virtual void onHeroCardDidScrollToNewHero(HeroCardInfoControl*, CharacterAttribute*) {}
    virtual void onHeroCardReplaceHero(HeroCardInfoControl*, CharacterAttribute*) {}
};

// Neighbours in a list of heroes: the one before or after `hero`, null at the ends or
// when the hero is not listed.
template <class List>
CharacterAttribute* heroBeside(const List& heroes, CharacterAttribute* hero, int step)
{
    for (size_t i = 0; i < heroes.size(); ++i) {
        if (heroes[i] != hero)
            continue;
        const long long next = static_cast<long long>(i) + step;
        return next >= 0 && next < static_cast<long long>(heroes.size()) ? heroes[static_cast<size_t>(next)] : nullptr;
    }
    return nullptr;
}
